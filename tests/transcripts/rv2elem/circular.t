# An exactly circular inclined orbit: w = 0 with its notice, and the true,
# eccentric and mean anomalies are the argument of latitude, 135 degrees.
program rv2elem
--- file circle.deck
1 2 2
2 1 -2
27
--- stdin
circle.deck
--- stdout | escaped
Enter input file name:\x20
filename = circle.deck
Input pos/vel:\x20
       1.0000000000000000        2.0000000000000000        2.0000000000000000
       2.0000000000000000        1.0000000000000000       -2.0000000000000000
Input mu:       27.0000000000000000
e or node vec is zero; arg of perigee is undefined\x20
Output elements (a,e,i,lan,w,m):
       3.0000000000000000        0.0000000000000000      109.4712206344907000
     225.0000000000000000        0.0000000000000000      135.0000000000000000
True anom, eccen anom, semi-latus rectum:\x20
     135.0000000000000000      135.0000000000000000        3.0000000000000000
Period:\x20
       6.2831853071795860
--- status
0
