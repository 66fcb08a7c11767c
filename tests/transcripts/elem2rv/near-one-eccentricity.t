# e = 0.99 and m = 15: eleven Newton steps from the mean anomaly end on an
# eccentric anomaly near -80 degrees, which does not solve Kepler's equation.
# The root, near 67.35 degrees, is found inside its bracket instead, and the
# state lies ahead of perigee (y > 0), moving towards apogee.
program elem2rv
--- file orbit.deck
1 0.99 0
0 0 15
1
--- stdin
orbit.deck
--- stdout | escaped
Enter input file name:\x20
filename = orbit.deck
Input elements (a,e,i,lan,w,m):\x20
       1.0000000000000000        0.9900000000000000        0.0000000000000000
       0.0000000000000000        0.0000000000000000       15.0000000000000000
Input mu:        1.0000000000000000
Output pos/vel:\x20
      -0.6048483031296468        0.1301844752300288        0.0000000000000000
      -1.4916010103214620        0.0878169529612403        0.0000000000000000
--- stderr
--- status
0
--- end
