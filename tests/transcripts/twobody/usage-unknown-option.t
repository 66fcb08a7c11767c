# An option the subcommand does not have.
program twobody
args propagate --mu 1 --too 5 1 0 0 0 1 0
--- stderr
twobody: unknown option "--too"; did you mean "--to"?
Try 'twobody propagate --help' for more information.
--- status
2
