# A deck cut short after 2 values: it ends before value 3 (inclination).
program elem2rv
--- file general.deck
1.5 0.3
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 2, column 1: value 3 of 7 (inclination): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 2, column 1: value 3 of 7 (inclination): the deck ends before this value
--- status
1
