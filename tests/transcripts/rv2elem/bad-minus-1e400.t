# A real below the most negative double is a range error.
program rv2elem
--- file general.deck
1 0.5 0.25
-0.5 0.5 -0.5
-1e400
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 3, column 1: value 7 of 7 (mu): "-1e400" is beyond the range of doubles
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 3, column 1: value 7 of 7 (mu): "-1e400" is beyond the range of doubles
--- status
1
