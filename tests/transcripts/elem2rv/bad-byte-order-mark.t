# A deck saved with a UTF-8 byte order mark: the first value finds the byte
# 0xEF.
program elem2rv
--- file general.deck | escaped
\xEF\xBB\xBF1.5 0.3 170
350 15 300
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 1, column 1: value 1 of 7 (semi-major axis): expected a number, found the byte 0xEF
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 1, column 1: value 1 of 7 (semi-major axis): expected a number, found the byte 0xEF
--- status
1
