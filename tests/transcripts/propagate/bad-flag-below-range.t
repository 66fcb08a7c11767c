# A flag one below -32768.
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5 1
0
398600.4418
0
-32769
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 6, column 1: value 10 of 10 (flag): "-32769" is outside the integer range -32768 to 32767
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 6, column 1: value 10 of 10 (flag): "-32769" is outside the integer range -32768 to 32767
--- status
1
