# Where value 3 (position z) is due stands a sign without digits: "-".
program propagate
--- file leo.deck
7000 100 -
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
propagate: deck "leo.deck", line 1, column 10: value 3 of 10 (position z): expected a number, found "-"
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 1, column 10: value 3 of 10 (position z): expected a number, found "-"
--- status
1
