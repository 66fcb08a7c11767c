# A NUL byte right after value 3 (inclination) ends that number; value 4
# (longitude of the ascending node), due next, finds the byte.
program elem2rv
--- file general.deck | escaped
1.5 0.3 170\x00
350 15 300
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 1, column 12: value 4 of 7 (longitude of the ascending node): expected a number, found the byte 0x00
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 1, column 12: value 4 of 7 (longitude of the ascending node): expected a number, found the byte 0x00
--- status
1
