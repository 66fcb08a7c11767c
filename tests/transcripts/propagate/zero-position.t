# A position of zero length: the echo is printed, then the division by zero
# stops the run before the first block.
program propagate
--- file zero.deck
0 0 0
0.5 7.5 1.0
0
398600.4418
0
0
--- stdin
zero.deck
--- stdout | escaped
Enter input file name:\x20
filename = zero.deck
       0.0000000000000000        0.0000000000000000        0.0000000000000000
       0.5000000000000000        7.5000000000000000        1.0000000000000000
       0.0000000000000000
  398600.4418000000000000
       0.0000000000000000
0
--- stderr
propagate: cannot compute the state at t = 1576.780105: a division by zero
--- output | escaped
Enter input file name:\x20
filename = zero.deck
       0.0000000000000000        0.0000000000000000        0.0000000000000000
       0.5000000000000000        7.5000000000000000        1.0000000000000000
       0.0000000000000000
  398600.4418000000000000
       0.0000000000000000
0
propagate: cannot compute the state at t = 1576.780105: a division by zero
--- status
1
