# A parabola: Barker's mean anomaly B = D + D^3/3 to D = tan(nu/2) and back,
# pure numbers; B = 4/3 is D = 1, a true anomaly of 90 degrees.
program twobody
args anomaly --e 1 --from mean --to eccentric 0 1.3333333333333333 -100
--- stdout
       0.0000000000000000        0.0000000000000000
       1.3333333333333330        1.0000000000000000
    -100.0000000000000000       -6.5449746892983820
--- status
0
