# Where value 2 (position y) is due stands a point without digits: ".".
program rv2elem
--- file general.deck
1 . 0.25
-0.5 0.5 -0.5
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 1, column 3: value 2 of 7 (position y): expected a number, found "."
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 1, column 3: value 2 of 7 (position y): expected a number, found "."
--- status
1
