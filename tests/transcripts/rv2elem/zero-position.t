# A zero position divides by zero: the lines of the steps before stay, then
# the fault is reported instead of the results, and status 1.
program rv2elem
--- file zero.deck
0 0 0
1 0 0
1
--- stdin
zero.deck
--- stdout | escaped
Enter input file name:\x20
filename = zero.deck
Input pos/vel:\x20
       0.0000000000000000        0.0000000000000000        0.0000000000000000
       1.0000000000000000        0.0000000000000000        0.0000000000000000
Input mu:        1.0000000000000000
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
--- stderr | escaped
atan2: DOMAIN error
rv2elem: cannot compute the elements: a division by zero
--- output | escaped
Enter input file name:\x20
filename = zero.deck
Input pos/vel:\x20
       0.0000000000000000        0.0000000000000000        0.0000000000000000
       1.0000000000000000        0.0000000000000000        0.0000000000000000
Input mu:        1.0000000000000000
atan2: DOMAIN error
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
rv2elem: cannot compute the elements: a division by zero
--- status
1
