# Regression: a flag given twice was taken silently. Every option but --to
# is given at most once, flags as those that take a value.
program twobody
args lambert --mu 1 --retrograde --retrograde 1 0 0 0 1 0 1
--- stderr
twobody: --retrograde is given more than once
Try 'twobody lambert --help' for more information.
--- status
2
