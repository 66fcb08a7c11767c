# mu must be above 0.
program twobody
args state --mu -1 1 0 0 0 0 0
--- stderr
twobody: --mu must be above 0
Try 'twobody state --help' for more information.
--- status
2
