# The smallest positive semi-major axis (5e-324, which prints as zero) is an
# ellipse, but the distance from the focus rounds to zero and the velocity
# divides by it: the program says so instead of printing infinities.
program elem2rv
--- file orbit.deck
5e-324 0.9 0
0 0 10
1
--- stdin
orbit.deck
--- stdout | escaped
Enter input file name:\x20
filename = orbit.deck
Input elements (a,e,i,lan,w,m):\x20
       0.0000000000000000        0.9000000000000000        0.0000000000000000
       0.0000000000000000        0.0000000000000000       10.0000000000000000
Input mu:        1.0000000000000000
--- stderr
elem2rv: cannot compute the state: a division by zero
--- status
1
--- end
