# A deck cut short after 6 values: it ends before value 7 (time of flight).
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5 1
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 3, column 1: value 7 of 10 (time of flight): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 3, column 1: value 7 of 10 (time of flight): the deck ends before this value
--- status
1
