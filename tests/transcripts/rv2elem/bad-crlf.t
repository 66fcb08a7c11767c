# A name typed with a CR LF line end, and a deck with CR LF line ends.
program rv2elem
--- file general.deck | escaped
1 0.5 0.25\x0D
-0.5 0.5 -0.5\x0D
1\x0D
--- stdin | escaped
general.deck\x0D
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
