# Where value 1 (position x) is due stands a letter: "x".
program rv2elem
--- file general.deck
x 0.5 0.25
-0.5 0.5 -0.5
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 1, column 1: value 1 of 7 (position x): expected a number, found "x"
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 1, column 1: value 1 of 7 (position x): expected a number, found "x"
--- status
1
