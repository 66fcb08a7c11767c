# Regression: a mean anomaly just over a turn back, near periapsis of an
# orbit with e near 1, was reduced after its conversion to radians and the
# state came out 5e-8 off. Reduced exactly in degrees, it is that of the
# remainder -1.0350545949222578e-06 degrees; the 50-digit reference is
# (0.24631573739467436, 0.018589993245019025, 2.1598745867495039) and
# (0.13292225638146507, 0.683871614594741, -0.65926463596407814).
program elem2rv
--- file orbit.deck
239970.69632251028 0.9999949 83.91009143743226
253.20611297649418 175.1115404214587 -360.0000010350546
1.0
--- stdin
orbit.deck
--- stdout | escaped
Enter input file name:\x20
filename = orbit.deck
Input elements (a,e,i,lan,w,m):\x20
  239970.6963225103000000        0.9999949000000000       83.9100914374322600
     253.2061129764942000      175.1115404214587000     -360.0000010350546000
Input mu:        1.0000000000000000
Output pos/vel:\x20
       0.2463157374000775        0.0185899932666198        2.1598745867394890
       0.1329222563821304        0.6838716145991361       -0.6592646359700126
--- stderr
--- status
0
--- end
