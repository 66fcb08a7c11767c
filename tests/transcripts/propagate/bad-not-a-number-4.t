# Where value 4 (velocity x) is due stands a sign, a point and an exponent,
# but no digit: "+.e1".
program propagate
--- file leo.deck
7000 100 -50
+.e1 7.5 1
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
propagate: deck "leo.deck", line 2, column 1: value 4 of 10 (velocity x): expected a number, found "+.e1"
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 2, column 1: value 4 of 10 (velocity x): expected a number, found "+.e1"
--- status
1
