# Where value 10 (flag) is due stands a point, which cannot begin an integer:
# ".5".
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5 1
0
398600.4418
0
.5
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 6, column 1: value 10 of 10 (flag): expected a number, found ".5"
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 6, column 1: value 10 of 10 (flag): expected a number, found ".5"
--- status
1
