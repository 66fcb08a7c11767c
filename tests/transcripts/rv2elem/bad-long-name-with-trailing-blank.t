# The name is the whole line, inner and trailing blanks included and longer
# than 31 characters: the deck with the trailing blank is opened, not the one
# without it.
program rv2elem
--- file a deck name longer than thirty-one characters
not this deck
--- file a deck name longer than thirty-one characters  |
1 0.5 0.25
-0.5 0.5 -0.5
1
--- stdin | escaped
a deck name longer than thirty-one characters\x20
--- stdout | escaped
Enter input file name:\x20
filename = a deck name longer than thirty-one characters\x20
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
