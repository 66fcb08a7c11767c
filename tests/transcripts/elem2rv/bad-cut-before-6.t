# A deck cut short after 5 values: it ends before value 6 (mean anomaly).
program elem2rv
--- file general.deck
1.5 0.3 170
350 15
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 3, column 1: value 6 of 7 (mean anomaly): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 3, column 1: value 6 of 7 (mean anomaly): the deck ends before this value
--- status
1
