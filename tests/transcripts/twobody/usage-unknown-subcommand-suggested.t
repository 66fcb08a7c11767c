# An unknown subcommand is named, with the one meant where one is close.
program twobody
args elemnts --mu 1 1 0 0 0 1 0
--- stderr
twobody: unknown subcommand "elemnts"; did you mean "elements"?
Try 'twobody --help' for more information.
--- status
2
