# A flag takes no value: --keep-going=no is refused in the command's words,
# not taken as a flag the parser reads "no" into.
program twobody
args elements --mu 398600.4418 --keep-going=no 7000 0 0 0 7.5 1
--- stderr
twobody: --keep-going takes no value, found "no"
Try 'twobody elements --help' for more information.
--- status
2
