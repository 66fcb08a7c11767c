# Where value 4 (longitude of the ascending node) is due stands a sign, a
# point and an exponent, but no digit: "+.e1".
program elem2rv
--- file general.deck
1.5 0.3 170
+.e1 15 300
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 2, column 1: value 4 of 7 (longitude of the ascending node): expected a number, found "+.e1"
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 2, column 1: value 4 of 7 (longitude of the ascending node): expected a number, found "+.e1"
--- status
1
