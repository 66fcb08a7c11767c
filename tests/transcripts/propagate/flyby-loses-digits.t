# A flyby that heads in from 50000000 towards a periapsis of 0.5: its first
# block, short of the periapsis, solves; past the periapsis the time equation
# cancels to nothing of its terms and the state cannot be trusted, which is
# said instead of printing it.
program propagate
--- file flyby.deck
0 0.5 50000000
0 0 -30000
0
398600.4418
0
0
--- stdin
flyby.deck
--- stdout | escaped
Enter input file name:\x20
filename = flyby.deck
       0.0000000000000000        0.5000000000000000 50000000.0000000000000000
       0.0000000000000000        0.0000000000000000   -30000.0000000000000000
       0.0000000000000000
  398600.4418000000000000
       0.0000000000000000
0
Output pos/vel:\x20
       0.0000000000000000        0.4999999999632495  2696596.8491257350000000
       0.0000000000000000       -0.0000000000004555   -30000.0000046614700000
--- stderr
propagate: cannot compute the state at t = 3153.56021: rounding leaves none of its digits (the flight passes far nearer the centre than its ends)
--- status
1
