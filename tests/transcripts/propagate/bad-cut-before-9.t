# A deck cut short after 8 values: it ends before value 9 (psi).
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5 1
0
398600.4418
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 5, column 1: value 9 of 10 (psi): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 5, column 1: value 9 of 10 (psi): the deck ends before this value
--- status
1
