# An option the subcommand does not have.
program twobody
args propagate --mu 1 --too 5 1 0 0 0 1 0
--- stderr
twobody: The following argument was not expected: --too
Try 'twobody propagate --help' for more information.
--- status
2
