# A deck cut short after 1 value: it ends before value 2 (eccentricity).
program elem2rv
--- file general.deck
1.5
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 2, column 1: value 2 of 7 (eccentricity): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 2, column 1: value 2 of 7 (eccentricity): the deck ends before this value
--- status
1
