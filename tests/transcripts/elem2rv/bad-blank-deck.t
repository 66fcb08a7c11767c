# A deck of nothing but whitespace of every kind (blank, tab, CR, LF, VT, FF):
# the deck ends before the first value, at the place after the blanks.
program elem2rv
--- file general.deck | noeol escaped
 \x09 \x0D
\x0B\x0C
   \x09
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
elem2rv: deck "general.deck", line 3, column 5: value 1 of 7 (semi-major axis): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
elem2rv: deck "general.deck", line 3, column 5: value 1 of 7 (semi-major axis): the deck ends before this value
--- status
1
