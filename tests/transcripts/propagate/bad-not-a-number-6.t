# Where value 6 (velocity z) is due stands inf, which is not a number of a
# deck: "inf".
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5 inf
0
398600.4418
0
0
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 2, column 9: value 6 of 10 (velocity z): expected a number, found "inf"
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 2, column 9: value 6 of 10 (velocity z): expected a number, found "inf"
--- status
1
