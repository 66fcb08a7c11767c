# A deck that ends before the flag stops before the echo.
program propagate
--- file short.deck
    7000.0000000000000000      100.0000000000000000      -50.0000000000000000
       0.5000000000000000        7.5000000000000000        1.0000000000000000
       0.0000000000000000
  398600.4418000000000000
       0.0000000000000000
--- stdin
short.deck
--- stdout | escaped
Enter input file name:\x20
filename = short.deck
--- stderr
propagate: deck "short.deck", line 6, column 1: value 10 of 10 (flag): the deck ends before this value
--- status
1
