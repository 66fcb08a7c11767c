# A real beyond the largest double is a range error.
program rv2elem
--- file general.deck
1e400 0.5 0.25
-0.5 0.5 -0.5
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 1, column 1: value 1 of 7 (position x): "1e400" is beyond the range of doubles
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 1, column 1: value 1 of 7 (position x): "1e400" is beyond the range of doubles
--- status
1
