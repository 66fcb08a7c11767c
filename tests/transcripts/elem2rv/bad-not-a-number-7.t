# A hexadecimal real where value 6 (mean anomaly) is due reads as its 0; value
# 7 (mu) then finds "x1p0", which is not a number.
program elem2rv
--- file general.deck
1.5 0.3 170
350 15 0x1p0
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 2, column 9: value 7 of 7 (mu): expected a number, found "x1p0"
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 2, column 9: value 7 of 7 (mu): expected a number, found "x1p0"
--- status
1
