# A negative semi-major axis with e > 1, as rv2elem prints for a hyperbola,
# is refused.
program elem2rv
--- file orbit.deck
-2.5 1.4 30
40 50 60
398600.4418
--- stdin
orbit.deck
--- stdout | escaped
Enter input file name:\x20
filename = orbit.deck
Input elements (a,e,i,lan,w,m):\x20
      -2.5000000000000000        1.4000000000000000       30.0000000000000000
      40.0000000000000000       50.0000000000000000       60.0000000000000000
Input mu:   398600.4418000000000000
Input orbit is not elliptic.\x20
Input orbit is not elliptic.\x20
--- stderr
--- status
0
--- end
