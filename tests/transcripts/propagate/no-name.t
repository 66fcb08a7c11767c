# Standard input ends before any character of a name.
program propagate
--- stdout | escaped
Enter input file name:\x20
--- stderr
propagate: no deck name given: standard input ended before a name was typed
--- status
1
