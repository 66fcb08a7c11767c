# A record given as arguments that holds something other than a number: the
# place is the argument, and nothing is computed.
program twobody
args elements --mu 1 1 0.5 0.25 -0.5 0.5 x
--- stderr
twobody: argument 6 (vz): expected a number, found "x"
--- status
1
