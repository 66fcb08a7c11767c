# An empty line as the name: the echo shows an empty name and the open fails.
program rv2elem
--- stdin

--- stdout | escaped
Enter input file name:\x20
filename =\x20
--- stderr | escaped
Open error\x20
: No such file or directory
--- output | escaped
Enter input file name:\x20
filename =\x20
Open error\x20
: No such file or directory
--- status
1
