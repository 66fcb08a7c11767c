# A time of flight written 1.5d3 reads as 1.5; the next value (mu) then begins
# at the letter d, which is not a number.
program propagate
--- file leo.deck
7000 100 -50
0.5 7.5 1
1.5d3
398600.4418
0
0
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 3, column 4: value 8 of 10 (mu): expected a number, found "d3"
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 3, column 4: value 8 of 10 (mu): expected a number, found "d3"
--- status
1
