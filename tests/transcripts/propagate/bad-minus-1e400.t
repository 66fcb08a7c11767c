# A real below the most negative double is a range error.
program propagate
--- file leo.deck
-1e400 100 -50
0.5 7.5 1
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
propagate: deck "leo.deck", line 1, column 1: value 1 of 10 (position x): "-1e400" is beyond the range of doubles
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 1, column 1: value 1 of 10 (position x): "-1e400" is beyond the range of doubles
--- status
1
