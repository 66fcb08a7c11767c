# The deck is a pipe that, after the seven numbers, goes on with numbers for
# as long as it is read. The run ends after the last number it needs, with the
# results of the plain deck.
program rv2elem
--- fifo general.deck | repeat-after
1 0.5 0.25
-0.5 0.5 -0.5
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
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
--- stderr
--- status
0
