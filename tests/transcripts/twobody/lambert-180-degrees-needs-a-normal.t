# Opposite positions have no plane of their own: without --normal the record is refused, and the run fails.
program twobody
args lambert --mu 1 1 0 0 -1.5 0 0 5.7
--- stdout
--- stderr
twobody: cannot compute the transfer: r1 and r2 are opposite and the transfer has no plane: give it with --normal
--- status
1
