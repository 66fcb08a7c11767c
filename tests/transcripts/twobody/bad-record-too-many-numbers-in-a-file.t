# A record with a number too many, in a file given by --input: the place
# names the file, and what was found is the extra number.
program twobody
args elements --mu 1 --input states.txt
--- file states.txt
1 0.5 0.25 -0.5 0.5 -0.5
1 0.5 0.25 -0.5 0.5 -0.5 1
--- stdout
       1.0042750765920330        0.3998021271917540       35.2643896827546500      225.0000000000000000      289.0245755687089000      270.8248236358379000      228.7677701326946000      249.3846865561877000        0.8437500000000000        6.3235199866612290       -1.5663916945911640     -110.6153134438123000      -89.1751763641621000
--- stderr
twobody: states.txt:2:26: expected the end of the line after 6 numbers (rx ry rz vx vy vz), found "1"
--- status
1
