# An empty deck: the first value is missing at line 1, column 1.
program rv2elem
--- file general.deck
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 1, column 1: value 1 of 7 (position x): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 1, column 1: value 1 of 7 (position x): the deck ends before this value
--- status
1
