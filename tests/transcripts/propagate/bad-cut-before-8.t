# A deck cut short after 7 values: it ends before value 8 (mu).
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5 1
0
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 4, column 1: value 8 of 10 (mu): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 4, column 1: value 8 of 10 (mu): the deck ends before this value
--- status
1
