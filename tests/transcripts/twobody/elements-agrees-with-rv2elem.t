# The state of examples/rv2elem-general.deck: in text the ten numbers of
# rv2elem's element, anomaly and period lines, digit for digit, on one row.
program twobody
args elements --mu 1 1 0.5 0.25 -0.5 0.5 -0.5
--- stdout
       1.0042750765920330        0.3998021271917540       35.2643896827546500      225.0000000000000000      289.0245755687089000      270.8248236358379000      228.7677701326946000      249.3846865561877000        0.8437500000000000        6.3235199866612290       -1.5663916945911640     -110.6153134438123000      -89.1751763641621000
--- status
0
