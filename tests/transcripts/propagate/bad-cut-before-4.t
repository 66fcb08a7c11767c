# A deck cut short after 3 values: it ends before value 4 (velocity x).
program propagate
--- file leo.deck
7000 100 -50
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 2, column 1: value 4 of 10 (velocity x): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 2, column 1: value 4 of 10 (velocity x): the deck ends before this value
--- status
1
