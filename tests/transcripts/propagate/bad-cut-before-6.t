# A deck cut short after 5 values: it ends before value 6 (velocity z).
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 3, column 1: value 6 of 10 (velocity z): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 3, column 1: value 6 of 10 (velocity z): the deck ends before this value
--- status
1
