# A comma where the velocity's z is due stops the run before the echo.
program rv2elem
--- file comma.deck
1 0.5 0.25
-0.5 0.5, -0.5
1
--- stdin
comma.deck
--- stdout | escaped
Enter input file name:\x20
filename = comma.deck
--- stderr | escaped
rv2elem: deck "comma.deck", line 2, column 9: value 6 of 7 (velocity z): expected a number, found ","
--- status
1
