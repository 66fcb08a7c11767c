# A mu beyond the range of doubles.
program propagate
--- file big.deck
    7000.0000000000000000      100.0000000000000000      -50.0000000000000000
       0.5000000000000000        7.5000000000000000        1.0000000000000000
       0.0000000000000000
1e400
       0.0000000000000000
0
--- stdin
big.deck
--- stdout | escaped
Enter input file name:\x20
filename = big.deck
--- stderr
propagate: deck "big.deck", line 4, column 1: value 8 of 10 (mu): "1e400" is beyond the range of doubles
--- status
1
