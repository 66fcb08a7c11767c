# A required option left out.
program twobody
args elements 1 0.5 0.25 -0.5 0.5 -0.5
--- stderr
twobody: --mu is required
Try 'twobody elements --help' for more information.
--- status
2
