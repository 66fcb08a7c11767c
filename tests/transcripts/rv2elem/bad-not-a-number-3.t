# Where value 3 (position z) is due stands a sign without digits: "-".
program rv2elem
--- file general.deck
1 0.5 -
-0.5 0.5 -0.5
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 1, column 7: value 3 of 7 (position z): expected a number, found "-"
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 1, column 7: value 3 of 7 (position z): expected a number, found "-"
--- status
1
