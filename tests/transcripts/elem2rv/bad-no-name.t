# Standard input ends before any character of a name.
program elem2rv
--- stdout | escaped
Enter input file name:\x20
--- stderr
elem2rv: no deck name given: standard input ended before a name was typed
--- output | escaped
Enter input file name:\x20
elem2rv: no deck name given: standard input ended before a name was typed
--- status
1
