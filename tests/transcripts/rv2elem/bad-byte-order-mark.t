# A deck saved with a UTF-8 byte order mark: the first value finds the byte
# 0xEF.
program rv2elem
--- file general.deck | escaped
\xEF\xBB\xBF1 0.5 0.25
-0.5 0.5 -0.5
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 1, column 1: value 1 of 7 (position x): expected a number, found the byte 0xEF
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 1, column 1: value 1 of 7 (position x): expected a number, found the byte 0xEF
--- status
1
