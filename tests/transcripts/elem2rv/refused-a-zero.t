# A semi-major axis of 0 (what rv2elem prints for a parabola) is refused
# whatever the eccentricity.
program elem2rv
--- file orbit.deck
0 0.5 30
40 50 60
1
--- stdin
orbit.deck
--- stdout | escaped
Enter input file name:\x20
filename = orbit.deck
Input elements (a,e,i,lan,w,m):\x20
       0.0000000000000000        0.5000000000000000       30.0000000000000000
      40.0000000000000000       50.0000000000000000       60.0000000000000000
Input mu:        1.0000000000000000
Input orbit is not elliptic.\x20
Input orbit is not elliptic.\x20
--- stderr
--- status
0
--- end
