# A real below the most negative double is a range error.
program elem2rv
--- file general.deck
1.5 0.3 170
350 15 300
-1e400
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 3, column 1: value 7 of 7 (mu): "-1e400" is beyond the range of doubles
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 3, column 1: value 7 of 7 (mu): "-1e400" is beyond the range of doubles
--- status
1
