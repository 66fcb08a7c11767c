# A deck cut short after 2 values: it ends before value 3 (position z).
program propagate
--- file leo.deck
7000 100
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 2, column 1: value 3 of 10 (position z): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 2, column 1: value 3 of 10 (position z): the deck ends before this value
--- status
1
