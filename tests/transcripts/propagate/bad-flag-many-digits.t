# A flag of twenty digits is out of range; all of its digits are shown.
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5 1
0
398600.4418
0
99999999999999999999
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 6, column 1: value 10 of 10 (flag): "99999999999999999999" is outside the integer range -32768 to 32767
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 6, column 1: value 10 of 10 (flag): "99999999999999999999" is outside the integer range -32768 to 32767
--- status
1
