# Text after the seventh number, such as a comment, is never read.
program rv2elem
--- file commented.deck
1.0 0.5 0.25
-0.5 0.5 -0.5
1.0
# general state, mu = 1; elements: a 1.00428, e 0.399802
--- stdin
commented.deck
--- stdout | escaped
Enter input file name:\x20
filename = commented.deck
Input pos/vel:\x20
       1.0000000000000000        0.5000000000000000        0.2500000000000000
      -0.5000000000000000        0.5000000000000000       -0.5000000000000000
Input mu:        1.0000000000000000
Output elements (a,e,i,lan,w,m):
       1.0042750765920330        0.3998021271917540       35.2643896827546500
     225.0000000000000000      289.0245755687089000      270.8248236358379000
True anom, eccen anom, semi-latus rectum:\x20
     228.7677701326946000      249.3846865561877000        0.8437500000000000
Period:\x20
       6.3235199866612290
--- status
0
