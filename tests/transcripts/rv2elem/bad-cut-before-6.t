# A deck cut short after 5 values: it ends before value 6 (velocity z).
program rv2elem
--- file general.deck
1 0.5 0.25
-0.5 0.5
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
--- stderr
rv2elem: deck "general.deck", line 3, column 1: value 6 of 7 (velocity z): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = general.deck
rv2elem: deck "general.deck", line 3, column 1: value 6 of 7 (velocity z): the deck ends before this value
--- status
1
