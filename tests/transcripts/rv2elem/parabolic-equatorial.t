# A parabolic, equatorial state: the three notices in the order parabolic,
# equatorial, argument of perigee, between the echo and the results.
program rv2elem
--- file parabolic.deck
2 0 0
0 1 0
1
--- stdin
parabolic.deck
--- stdout | escaped
Enter input file name:\x20
filename = parabolic.deck
Input pos/vel:\x20
       2.0000000000000000        0.0000000000000000        0.0000000000000000
       0.0000000000000000        1.0000000000000000        0.0000000000000000
Input mu:        1.0000000000000000
a is infinite; orbit is parabolic\x20
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
Output elements (a,e,i,lan,w,m):
       0.0000000000000000        1.0000000000000000        0.0000000000000000
       0.0000000000000000        0.0000000000000000        0.0000000000000000
True anom, eccen anom, semi-latus rectum:\x20
     360.0000000000000000        0.0000000000000000        4.0000000000000000
Period:\x20
       0.0000000000000000
--- status
0
