# An empty deck: the first value is missing at line 1, column 1.
program elem2rv
--- file general.deck
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 1, column 1: value 1 of 7 (semi-major axis): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 1, column 1: value 1 of 7 (semi-major axis): the deck ends before this value
--- status
1
