# A deck without mu stops the run before the echo.
program rv2elem
--- file short.deck
1 0.5 0.25
-0.5 0.5 -0.5
--- stdin
short.deck
--- stdout | escaped
Enter input file name:\x20
filename = short.deck
--- stderr | escaped
rv2elem: deck "short.deck", line 3, column 1: value 7 of 7 (mu): the deck ends before this value
--- status
1
