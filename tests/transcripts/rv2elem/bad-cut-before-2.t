# A deck cut short after 1 value: it ends before value 2 (position y).
program rv2elem
--- file general.deck
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 2, column 1: value 2 of 7 (position y): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 2, column 1: value 2 of 7 (position y): the deck ends before this value
--- status
1
