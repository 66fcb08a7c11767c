# A negative mu: the square root of mu meets its fault, and the period then
# divides by zero.
program rv2elem
--- file negmu.deck
1 0 0
0 1 0
-1
--- stdin
negmu.deck
--- stdout | escaped
Enter input file name:\x20
filename = negmu.deck
Input pos/vel:\x20
       1.0000000000000000        0.0000000000000000        0.0000000000000000
       0.0000000000000000        1.0000000000000000        0.0000000000000000
Input mu:       -1.0000000000000000
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
--- stderr | escaped
sqrt: DOMAIN error
rv2elem: cannot compute the elements: a division by zero
--- output | escaped
Enter input file name:\x20
filename = negmu.deck
Input pos/vel:\x20
       1.0000000000000000        0.0000000000000000        0.0000000000000000
       0.0000000000000000        1.0000000000000000        0.0000000000000000
Input mu:       -1.0000000000000000
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
sqrt: DOMAIN error
rv2elem: cannot compute the elements: a division by zero
--- status
1
