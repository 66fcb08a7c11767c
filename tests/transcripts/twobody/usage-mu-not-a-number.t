# Option values are read in the syntax of a deck's reals: 1e400 is beyond the
# doubles.
program twobody
args elements --mu 1e400 1 0 0 0 1 0
--- stderr
twobody: --mu: "1e400" is beyond the range of doubles
Try 'twobody elements --help' for more information.
--- status
2
