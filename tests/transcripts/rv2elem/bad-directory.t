# A directory opens but cannot be read as a deck.
program rv2elem
--- dir decks
--- stdin
decks
--- stdout | escaped
Enter input file name:\x20
filename = decks
--- stderr | escaped
Open error\x20
: Is a directory
--- output | escaped
Enter input file name:\x20
filename = decks
Open error\x20
: Is a directory
--- status
1
