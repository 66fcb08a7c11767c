# A complete run: an inclined, retrograde ellipse (mu 1, a 1.5, e 0.3,
# i 170, lan 350, w 15, m 300). The echo shows the angles in degrees as
# read; the state agrees with (0.489177800, 1.28634363, -0.238349292) and
# (0.693428335, -0.528632811, 0.0705641399) to nine digits.
program elem2rv
--- file general.deck
1.5 0.3 170
350 15 300
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
Input elements (a,e,i,lan,w,m):\x20
       1.5000000000000000        0.3000000000000000      170.0000000000000000
     350.0000000000000000       15.0000000000000000      300.0000000000000000
Input mu:        1.0000000000000000
Output pos/vel:\x20
       0.4891777995252566        1.2863436255316270       -0.2383492924347704
       0.6934283353339420       -0.5286328107736696        0.0705641399072933
--- stderr
--- status
0
--- end
