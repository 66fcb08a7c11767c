# A comma after the longitude of the node stops the program before its
# echo, naming the value by its place and meaning.
program elem2rv
--- file orbit.deck
1.5 0.3 170
350, 15 300
1
--- stdin
orbit.deck
--- stdout | escaped
Enter input file name:\x20
filename = orbit.deck
--- stderr
elem2rv: deck "orbit.deck", line 2, column 4: value 5 of 7 (argument of perigee): expected a number, found ","
--- status
1
--- end
