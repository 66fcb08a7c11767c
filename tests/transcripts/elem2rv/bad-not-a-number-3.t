# Where value 3 (inclination) is due stands a sign without digits: "-".
program elem2rv
--- file general.deck
1.5 0.3 -
350 15 300
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 1, column 9: value 3 of 7 (inclination): expected a number, found "-"
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 1, column 9: value 3 of 7 (inclination): expected a number, found "-"
--- status
1
