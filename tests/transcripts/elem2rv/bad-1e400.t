# A real beyond the largest double is a range error.
program elem2rv
--- file general.deck
1e400 0.3 170
350 15 300
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 1, column 1: value 1 of 7 (semi-major axis): "1e400" is beyond the range of doubles
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 1, column 1: value 1 of 7 (semi-major axis): "1e400" is beyond the range of doubles
--- status
1
