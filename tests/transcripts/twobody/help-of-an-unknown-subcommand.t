# help of a subcommand that does not exist: named, with the one meant.
program twobody
args help stat
--- stderr
twobody: unknown subcommand "stat"; did you mean "state"?
Try 'twobody --help' for more information.
--- status
2
