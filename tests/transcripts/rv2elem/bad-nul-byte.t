# A NUL byte right after value 3 (position z) ends that number; value 4
# (velocity x), due next, finds the byte.
program rv2elem
--- file general.deck | escaped
1 0.5 0.25\x00
-0.5 0.5 -0.5
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 1, column 11: value 4 of 7 (velocity x): expected a number, found the byte 0x00
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 1, column 11: value 4 of 7 (velocity x): expected a number, found the byte 0x00
--- status
1
