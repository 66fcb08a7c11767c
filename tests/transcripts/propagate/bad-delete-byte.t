# A DEL byte (0x7F) right after velocity x ends that number; velocity y, due
# next, finds the byte.
program propagate
--- file leo.deck | escaped
7000 100 -50
0.5\x7F 7.5 1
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
propagate: deck "leo.deck", line 2, column 4: value 5 of 10 (velocity y): expected a number, found the byte 0x7F
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 2, column 4: value 5 of 10 (velocity y): expected a number, found the byte 0x7F
--- status
1
