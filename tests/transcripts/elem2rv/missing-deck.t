# A deck that does not exist: the prompt, the echo of the name, then the
# system's reason on standard error, in that order, and status 1.
program elem2rv
--- stdin
nosuch.deck
--- stdout | escaped
Enter input file name:\x20
filename = nosuch.deck
--- stderr | escaped
Open error\x20
: No such file or directory
--- output | escaped
Enter input file name:\x20
filename = nosuch.deck
Open error\x20
: No such file or directory
--- status
1
--- end
