# Standard input that ends after a name without its line end: the name is
# taken all the same.
program propagate
--- stdin | noeol
nosuch.deck
--- stdout | escaped
Enter input file name:\x20
filename = nosuch.deck
--- stderr | escaped
Open error\x20
: No such file or directory
--- status
1
