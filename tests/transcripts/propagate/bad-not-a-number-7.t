# Where value 7 (time of flight) is due stands nan, which is not a number of a
# deck: "nan".
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5 1
nan
398600.4418
0
0
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 3, column 1: value 7 of 10 (time of flight): expected a number, found "nan"
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 3, column 1: value 7 of 10 (time of flight): expected a number, found "nan"
--- status
1
