# Where value 1 (semi-major axis) is due stands a letter: "x".
program elem2rv
--- file general.deck
x 0.3 170
350 15 300
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 1, column 1: value 1 of 7 (semi-major axis): expected a number, found "x"
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 1, column 1: value 1 of 7 (semi-major axis): expected a number, found "x"
--- status
1
