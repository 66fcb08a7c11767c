# The numbers come from the arguments or from --input, not both.
program twobody
args state --mu 1 --input elements.txt 1 0 0 0 0 0
--- stderr
twobody: give the numbers as arguments or --input FILE, not both
Try 'twobody state --help' for more information.
--- status
2
