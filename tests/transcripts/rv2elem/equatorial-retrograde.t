# A retrograde equatorial ellipse at periapsis on the y axis: the node is
# undefined (the atan2 line, lan = 0) and w is the longitude of periapsis,
# counted clockwise seen from +z: 270 degrees.
program rv2elem
--- file retro.deck
0 1 0
1.25 0 0
1
--- stdin
retro.deck
--- stdout | escaped
Enter input file name:\x20
filename = retro.deck
Input pos/vel:\x20
       0.0000000000000000        1.0000000000000000        0.0000000000000000
       1.2500000000000000        0.0000000000000000        0.0000000000000000
Input mu:        1.0000000000000000
e or node vec is zero; arg of perigee is undefined\x20
Output elements (a,e,i,lan,w,m):
       2.2857142857142860        0.5625000000000000      180.0000000000000000
       0.0000000000000000      270.0000000000000000        0.0000000000000000
True anom, eccen anom, semi-latus rectum:\x20
     360.0000000000000000        0.0000000000000000        1.5625000000000000
Period:\x20
      21.7126475286624200
--- stderr | escaped
atan2: DOMAIN error
--- output | escaped
Enter input file name:\x20
filename = retro.deck
Input pos/vel:\x20
       0.0000000000000000        1.0000000000000000        0.0000000000000000
       1.2500000000000000        0.0000000000000000        0.0000000000000000
Input mu:        1.0000000000000000
atan2: DOMAIN error
e or node vec is zero; arg of perigee is undefined\x20
Output elements (a,e,i,lan,w,m):
       2.2857142857142860        0.5625000000000000      180.0000000000000000
       0.0000000000000000      270.0000000000000000        0.0000000000000000
True anom, eccen anom, semi-latus rectum:\x20
     360.0000000000000000        0.0000000000000000        1.5625000000000000
Period:\x20
      21.7126475286624200
--- status
0
