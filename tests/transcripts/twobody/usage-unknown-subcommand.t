# An unknown subcommand that is close to none: named, with no guess.
program twobody
args orbit --mu 1
--- stderr
twobody: unknown subcommand "orbit"
Try 'twobody --help' for more information.
--- status
2
