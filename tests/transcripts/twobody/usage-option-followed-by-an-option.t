# A value-taking option followed by another option instead of its value.
program twobody
args propagate --mu 1 --to --format csv 1 0 0 0 1 0
--- stderr
twobody: --to: expected a value (T), found "--format"
Try 'twobody propagate --help' for more information.
--- status
2
