# A deck cut short after 1 value: it ends before value 2 (position y).
program propagate
--- file leo.deck
7000
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 2, column 1: value 2 of 10 (position y): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 2, column 1: value 2 of 10 (position y): the deck ends before this value
--- status
1
