# A nearly radial ellipse, its velocity 1e-9 rad off the radial line: e
# rounds to 1, but its energy is an ellipse's, so it is not parabolic and
# gets its a, E, m and period (once a parabolic notice and a fault).
program rv2elem
--- file radial.deck
1 0 0
0.5 1e-9 0
1
--- stdin
radial.deck
--- stdout | escaped
Enter input file name:\x20
filename = radial.deck
Input pos/vel:\x20
       1.0000000000000000        0.0000000000000000        0.0000000000000000
       0.5000000000000000        0.0000000010000000        0.0000000000000000
Input mu:        1.0000000000000000
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
Output elements (a,e,i,lan,w,m):
       0.5714285714285714        1.0000000000000000        0.0000000000000000
       0.0000000000000000      180.0000000286479000      100.6927819494278000
True anom, eccen anom, semi-latus rectum:\x20
     179.9999999713521000      138.5903778907291000        0.0000000000000000
Period:\x20
       2.7140809410828020
--- status
0
