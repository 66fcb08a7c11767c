# A true anomaly on an asymptote to within rounding is refused: 120 degrees
# on e = 2 turned to radians lands half a unit in the last place short of
# acos(-1/2), where its state was printed 7.6e15 from the focus; both signs
# are refused, by state and by anomaly alike. Points 1e-8 degree short of a
# hyperbola's asymptote, and 1e-7 short of a parabola's 180, are taken.
program twobody
args state --mu 1 --anomaly true --format csv --keep-going
--- stdin
-1 2 0 0 0 119.99999999
-1 2 0 0 0 120
-1 2 0 0 0 -120
2 1 0 0 0 179.9999999
--- stdout
rx,ry,rz,vx,vy,vz,notices
-4961958016.835201,8594363393.646376,0,-0.5000000000503833,0.8660254038717051,0,
-1.3131224121678707e+18,2291831068.9646134,0,-1.234134209561962e-09,1.0769853208417408e-18,0,
--- stderr
twobody: 2: cannot compute the state: the true anomaly lies beyond the asymptotes of the orbit (e = 2, a = -1)
twobody: 3: cannot compute the state: the true anomaly lies beyond the asymptotes of the orbit (e = 2, a = -1)
--- status
1
