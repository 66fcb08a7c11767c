# A prograde equatorial ellipse at periapsis on the y axis: both notices, and
# w is the longitude of periapsis, counted counter-clockwise: 90 degrees.
program rv2elem
--- file pro.deck
0 1 0
-1.25 0 0
1
--- stdin
pro.deck
--- stdout | escaped
Enter input file name:\x20
filename = pro.deck
Input pos/vel:\x20
       0.0000000000000000        1.0000000000000000        0.0000000000000000
      -1.2500000000000000        0.0000000000000000        0.0000000000000000
Input mu:        1.0000000000000000
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
Output elements (a,e,i,lan,w,m):
       2.2857142857142860        0.5625000000000000        0.0000000000000000
       0.0000000000000000       90.0000000000000000        0.0000000000000000
True anom, eccen anom, semi-latus rectum:\x20
     360.0000000000000000        0.0000000000000000        1.5625000000000000
Period:\x20
      21.7126475286624200
--- status
0
