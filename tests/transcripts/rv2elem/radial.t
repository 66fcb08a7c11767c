# A radial state, position parallel to velocity: e is 1 and a finite, but
# there is no orbital plane, so no i, lan or w: the steps before report what
# they find, then the invalid operation is reported instead of the results.
program rv2elem
--- file parallel.deck
1 2 2
-0.25 -0.5 -0.5
1
--- stdin
parallel.deck
--- stdout | escaped
Enter input file name:\x20
filename = parallel.deck
Input pos/vel:\x20
       1.0000000000000000        2.0000000000000000        2.0000000000000000
      -0.2500000000000000       -0.5000000000000000       -0.5000000000000000
Input mu:        1.0000000000000000
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
--- stderr | escaped
atan2: DOMAIN error
rv2elem: cannot compute the elements: an invalid operation (such as zero divided by zero)
--- output | escaped
Enter input file name:\x20
filename = parallel.deck
Input pos/vel:\x20
       1.0000000000000000        2.0000000000000000        2.0000000000000000
      -0.2500000000000000       -0.5000000000000000       -0.5000000000000000
Input mu:        1.0000000000000000
atan2: DOMAIN error
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
rv2elem: cannot compute the elements: an invalid operation (such as zero divided by zero)
--- status
1
