# A deck cut short after 3 values: it ends before value 4 (velocity x).
program rv2elem
--- file general.deck
1 0.5 0.25
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 2, column 1: value 4 of 7 (velocity x): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 2, column 1: value 4 of 7 (velocity x): the deck ends before this value
--- status
1
