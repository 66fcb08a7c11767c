# A hyperbola moving away from periapsis: the elliptic anomaly formula meets
# the acos fault and the period the pow fault, in that order, and the run goes on.
program rv2elem
--- file hyperbola.deck
1 0 0
0.5 2 0.5
1
--- stdin
hyperbola.deck
--- stdout | escaped
Enter input file name:\x20
filename = hyperbola.deck
Input pos/vel:\x20
       1.0000000000000000        0.0000000000000000        0.0000000000000000
       0.5000000000000000        2.0000000000000000        0.5000000000000000
Input mu:        1.0000000000000000
Output elements (a,e,i,lan,w,m):
      -0.4000000000000001        3.4095454242464640       14.0362434679264800
       0.0000000000000000      342.4029524497954000        0.0000000000000000
True anom, eccen anom, semi-latus rectum:\x20
      17.5970475502046000        0.0000000000000000        4.2500000000000000
Period:\x20
       0.0000000000000000
--- stderr | escaped
acos: DOMAIN error
pow: DOMAIN error
--- output | escaped
Enter input file name:\x20
filename = hyperbola.deck
Input pos/vel:\x20
       1.0000000000000000        0.0000000000000000        0.0000000000000000
       0.5000000000000000        2.0000000000000000        0.5000000000000000
Input mu:        1.0000000000000000
acos: DOMAIN error
pow: DOMAIN error
Output elements (a,e,i,lan,w,m):
      -0.4000000000000001        3.4095454242464640       14.0362434679264800
       0.0000000000000000      342.4029524497954000        0.0000000000000000
True anom, eccen anom, semi-latus rectum:\x20
      17.5970475502046000        0.0000000000000000        4.2500000000000000
Period:\x20
       0.0000000000000000
--- status
0
