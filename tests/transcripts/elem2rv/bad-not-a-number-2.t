# Where value 2 (eccentricity) is due stands a point without digits: ".".
program elem2rv
--- file general.deck
1.5 . 170
350 15 300
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 1, column 5: value 2 of 7 (eccentricity): expected a number, found "."
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 1, column 5: value 2 of 7 (eccentricity): expected a number, found "."
--- status
1
