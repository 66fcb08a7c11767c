# A real that rounds past the largest double (1.7976931348623159e308) is a
# range error; the digits are shown as written.
program propagate
--- file leo.deck
7000 100 -50
0.5 17976931348623159e292 1
0
398600.4418
0
0
--- stdin
leo.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo.deck
--- stderr
propagate: deck "leo.deck", line 2, column 5: value 5 of 10 (velocity y): "17976931348623159e292" is beyond the range of doubles
--- output | escaped
Enter input file name:\x20
filename = leo.deck
propagate: deck "leo.deck", line 2, column 5: value 5 of 10 (velocity y): "17976931348623159e292" is beyond the range of doubles
--- status
1
