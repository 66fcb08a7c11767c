# No subcommand: a usage error, status 2, with a hint to --help.
program twobody
--- stderr
twobody: A subcommand is required
Try 'twobody --help' for more information.
--- status
2
