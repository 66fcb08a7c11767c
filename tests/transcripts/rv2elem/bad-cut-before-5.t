# A deck cut short after 4 values: it ends before value 5 (velocity y).
program rv2elem
--- file general.deck
1 0.5 0.25
-0.5
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 3, column 1: value 5 of 7 (velocity y): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 3, column 1: value 5 of 7 (velocity y): the deck ends before this value
--- status
1
