# An option that takes one value, given twice.
program twobody
args elements --mu 1 --mu 2 1 0 0 0 1 0
--- stderr
twobody: --mu is given more than once
Try 'twobody elements --help' for more information.
--- status
2
