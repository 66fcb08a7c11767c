# Where value 4 (velocity x) is due stands a sign, a point and an exponent,
# but no digit: "+.e1".
program rv2elem
--- file general.deck
1 0.5 0.25
+.e1 0.5 -0.5
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 2, column 1: value 4 of 7 (velocity x): expected a number, found "+.e1"
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 2, column 1: value 4 of 7 (velocity x): expected a number, found "+.e1"
--- status
1
