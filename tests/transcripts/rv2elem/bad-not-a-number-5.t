# Where value 5 (velocity y) is due stands inf, which is not a number of a
# deck: "inf".
program rv2elem
--- file general.deck
1 0.5 0.25
-0.5 inf -0.5
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 2, column 6: value 5 of 7 (velocity y): expected a number, found "inf"
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 2, column 6: value 5 of 7 (velocity y): expected a number, found "inf"
--- status
1
