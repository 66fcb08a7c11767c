# A hexadecimal real where value 6 (velocity z) is due reads as its 0; value 7
# (mu) then finds "x1p0", which is not a number.
program rv2elem
--- file general.deck
1 0.5 0.25
-0.5 0.5 0x1p0
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 2, column 11: value 7 of 7 (mu): expected a number, found "x1p0"
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 2, column 11: value 7 of 7 (mu): expected a number, found "x1p0"
--- status
1
