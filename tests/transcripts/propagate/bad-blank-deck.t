# A deck of nothing but whitespace of every kind (blank, tab, CR, LF, VT, FF):
# the deck ends before the first value, at the place after the blanks.
program propagate
--- file leo.deck | noeol escaped
 \x09 \x0D
\x0B\x0C
   \x09
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 3, column 5: value 1 of 10 (position x): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 3, column 5: value 1 of 10 (position x): the deck ends before this value
--- status
1
