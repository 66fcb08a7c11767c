# Regression: --version printed the version whatever followed it; it takes
# the whole command line, as the synopsis shows, and a word after it is a
# usage error.
program twobody
args --version extra
--- stderr
twobody: --version takes nothing after it, found "extra"
Try 'twobody --help' for more information.
--- status
2
