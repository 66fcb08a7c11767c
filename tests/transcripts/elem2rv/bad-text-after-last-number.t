# Text after the seventh number is never read.
program elem2rv
--- file general.deck | escaped
1.5 0.3 170
350 15 300
1
# a comment, 1e400, 1,2 and nan: never read
\x00\xFF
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
