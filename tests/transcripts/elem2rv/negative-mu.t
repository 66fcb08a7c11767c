# A negative mu is taken as it comes: two of the square roots are of
# negatives, each writes its line on standard error and gives 0, so the
# position is that of the orbit and the velocity is zero. The lines on
# standard error come after the echo and before the result.
program elem2rv
--- file orbit.deck
1.5 0.3 170
350 15 300
-1
--- stdin
orbit.deck
--- stdout | escaped
Enter input file name:\x20
filename = orbit.deck
Input elements (a,e,i,lan,w,m):\x20
       1.5000000000000000        0.3000000000000000      170.0000000000000000
     350.0000000000000000       15.0000000000000000      300.0000000000000000
Input mu:       -1.0000000000000000
Output pos/vel:\x20
       0.4891777995252566        1.2863436255316270       -0.2383492924347704
       0.0000000000000000        0.0000000000000000        0.0000000000000000
--- stderr
sqrt: DOMAIN error
sqrt: DOMAIN error
--- output | escaped
Enter input file name:\x20
filename = orbit.deck
Input elements (a,e,i,lan,w,m):\x20
       1.5000000000000000        0.3000000000000000      170.0000000000000000
     350.0000000000000000       15.0000000000000000      300.0000000000000000
Input mu:       -1.0000000000000000
sqrt: DOMAIN error
sqrt: DOMAIN error
Output pos/vel:\x20
       0.4891777995252566        1.2863436255316270       -0.2383492924347704
       0.0000000000000000        0.0000000000000000        0.0000000000000000
--- status
0
--- end
