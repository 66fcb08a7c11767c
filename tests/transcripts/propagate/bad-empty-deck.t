# An empty deck: the first value is missing at line 1, column 1.
program propagate
--- file leo.deck
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 1, column 1: value 1 of 10 (position x): the deck ends before this value
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 1, column 1: value 1 of 10 (position x): the deck ends before this value
--- status
1
