# A value-taking option with nothing after it.
program twobody
args elements --mu 1 --format csv --input
--- stderr
twobody: --input: expected a value (FILE), found the end of the arguments
Try 'twobody elements --help' for more information.
--- status
2
