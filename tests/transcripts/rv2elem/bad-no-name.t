# Standard input ends before any character of a name.
program rv2elem
--- stdout | escaped
Enter input file name:\x20
--- stderr
rv2elem: no deck name given: standard input ended before a name was typed
--- output | escaped
Enter input file name:\x20
rv2elem: no deck name given: standard input ended before a name was typed
--- status
1
