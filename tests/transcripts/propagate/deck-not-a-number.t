# Something that is not a number where velocity y is due.
program propagate
--- file bad.deck
7000 100 -50
0.5 abc 1.0
0
398600.4418
0
0
--- stdin
bad.deck
--- stdout | escaped
Enter input file name:\x20
filename = bad.deck
--- stderr
propagate: deck "bad.deck", line 2, column 5: value 5 of 10 (velocity y): expected a number, found "abc"
--- status
1
