# An option twobody itself does not have.
program twobody
args -V
--- stderr
twobody: unknown option "-V"
Try 'twobody --help' for more information.
--- status
2
