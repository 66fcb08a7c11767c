# Commas between the numbers: the first number is read, the comma stops the next.
program propagate
--- file comma.deck
7000, 100, -50
0.5, 7.5, 1.0
0
398600.4418
0
0
--- stdin
comma.deck
--- stdout | escaped
Enter input file name:\x20
filename = comma.deck
--- stderr
propagate: deck "comma.deck", line 1, column 5: value 2 of 10 (position y): expected a number, found ","
--- status
1
