# Where value 6 (mean anomaly) is due stands nan, which is not a number of a
# deck: "nan".
program elem2rv
--- file general.deck
1.5 0.3 170
350 15 nan
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 2, column 8: value 6 of 7 (mean anomaly): expected a number, found "nan"
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 2, column 8: value 6 of 7 (mean anomaly): expected a number, found "nan"
--- status
1
