# Where value 2 (position y) is due stands a point without digits: ".".
program propagate
--- file leo.deck
7000 . -50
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
propagate: deck "leo.deck", line 1, column 6: value 2 of 10 (position y): expected a number, found "."
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 1, column 6: value 2 of 10 (position y): expected a number, found "."
--- status
1
