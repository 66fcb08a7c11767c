# A deck of the six elements without mu.
program elem2rv
--- file orbit.deck
1.5 0.3 170
350 15 300
--- stdin
orbit.deck
--- stdout | escaped
Enter input file name:\x20
filename = orbit.deck
--- stderr
elem2rv: deck "orbit.deck", line 3, column 1: value 7 of 7 (mu): the deck ends before this value
--- status
1
--- end
