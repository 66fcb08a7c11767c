# A stream whose records may give their own revolutions (left out: --revolutions, here 1); the records without a transfer, or whose plane rests on rounding, get error lines and the run goes on. Positions 1e-15 off opposite in a coordinate plane have an exact cross product and are solved; in no such plane (the last record) the plane rests on the cross product's rounding.
program twobody
args lambert --mu 1 --revolutions 1 --branch right --format jsonl
--- stdin
# r1x r1y r1z r2x r2y r2z t [N]
1 0 0 0 1.2 0 40 2
1 0 0 0 1.2 0 40
1 0 0 0 1.2 0 3 1
1 0 0 0 1.2 0 40 0.5
1 0 0 2 0 0 1.3
1 0 0 0 1.2 0 0
-1 0 0 1 1e-15 0 3 0
0.6 0.48 0.64 -0.5999999999999992 -0.480000000000001 -0.64 3 0
--- stdout
{"rx":1,"ry":0,"rz":0,"vx":-0.19698872932539283,"vy":1.2199961425710957,"vz":0,"v2x":-1.0166634521425797,"v2y":0.4003214197539088,"v2z":0,"t":40,"revolutions":2,"branch":1,"error_estimate":2.5662994003506834e-15,"iterations":8}
{"rx":1,"ry":0,"rz":0,"vx":-0.278026787712633,"vy":1.2748898978246603,"vz":0,"v2x":-1.062408248187217,"v2y":0.4905084373500763,"v2z":0,"t":40,"revolutions":1,"branch":1,"error_estimate":2.4181731432931198e-15,"iterations":8}
{"rx":-1,"ry":0,"rz":0,"vx":0.03694128404363743,"vy":-1,"vz":0,"v2x":0.03694128404363643,"v2y":1,"v2z":0,"t":3,"revolutions":0,"branch":0,"error_estimate":2.451699626080645e-15,"iterations":2}
--- stderr
twobody: 4: cannot compute the transfer: no transfer of 1 revolution takes as little as t = 3: the least is 8.241017616622155
twobody: 5: cannot compute the transfer: the revolutions must be a whole number from 0 to 1000000, found 0.5
twobody: 6: cannot compute the transfer: r2 lies along r1: only the radial transfer of 0 revolutions joins them
twobody: 7: cannot compute the transfer: the time of flight must be above 0
twobody: 9: cannot compute the transfer: rounding leaves it uncertain by 0.3 of its size
--- status
1
