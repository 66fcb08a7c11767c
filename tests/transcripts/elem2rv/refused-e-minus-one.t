# An eccentricity of -1 would divide by zero (and one below it would take
# square roots of negatives), so it is refused like an orbit that is not
# elliptic.
program elem2rv
--- file orbit.deck
1.5 -1 30
40 50 60
1
--- stdin
orbit.deck
--- stdout | escaped
Enter input file name:\x20
filename = orbit.deck
Input elements (a,e,i,lan,w,m):\x20
       1.5000000000000000       -1.0000000000000000       30.0000000000000000
      40.0000000000000000       50.0000000000000000       60.0000000000000000
Input mu:        1.0000000000000000
Input orbit is not elliptic.\x20
Input orbit is not elliptic.\x20
--- stderr
--- status
0
--- end
