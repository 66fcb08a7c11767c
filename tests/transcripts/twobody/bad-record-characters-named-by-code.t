# Characters that cannot be shown inside a field are named by their code:
# here a NUL after the first digit of a field.
program twobody
args elements --mu 1
--- stdin | escaped
1 0\x00 0 0 1 0
--- stderr
twobody: 1:3: field 2 of 6 (ry): expected a number, found "0" followed by U+0000
--- status
1
