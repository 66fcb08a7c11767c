# A deck saved with a UTF-8 byte order mark: the first value finds the byte
# 0xEF.
program propagate
--- file leo.deck | escaped
\xEF\xBB\xBF7000 100 -50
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
propagate: deck "leo.deck", line 1, column 1: value 1 of 10 (position x): expected a number, found the byte 0xEF
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 1, column 1: value 1 of 10 (position x): expected a number, found the byte 0xEF
--- status
1
