# A deck cut short after 3 values: it ends before value 4 (longitude of the
# ascending node).
program elem2rv
--- file general.deck
1.5 0.3 170
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 2, column 1: value 4 of 7 (longitude of the ascending node): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 2, column 1: value 4 of 7 (longitude of the ascending node): the deck ends before this value
--- status
1
