# Reals too small for a double read as the nearest double: inclination 1e-400
# is 0 and argument of perigee -1e-400 is a zero too (echoed without a sign).
program elem2rv
--- file general.deck
1.5 0.3 1e-400
350 -1e-400 300
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
Input elements (a,e,i,lan,w,m):\x20
       1.5000000000000000        0.3000000000000000        0.0000000000000000
     350.0000000000000000        0.0000000000000000      300.0000000000000000
Input mu:        1.0000000000000000
Output pos/vel:\x20
      -0.3459181980416119       -1.3531909798554020        0.0000000000000000
       0.8738436223636711        0.0408916417580213        0.0000000000000000
--- stderr
--- status
0
