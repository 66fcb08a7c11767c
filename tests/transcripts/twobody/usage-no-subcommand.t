# No subcommand: a usage error, status 2, with a hint to --help.
program twobody
--- stderr
twobody: a subcommand is needed: propagate, elements, state, anomaly, lambert
Try 'twobody --help' for more information.
--- status
2
