# The version of the project.
program twobody
args --version
--- stdout
twobody 0.1.0
--- status
0
