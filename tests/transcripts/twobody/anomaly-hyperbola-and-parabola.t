# A hyperbola's true anomaly to its F (degrees): 0 at periapsis, odd, and
# large towards the asymptotes at acos(-1/2) = 120 degrees; a true anomaly
# beyond them gives an error line, status 1.
program twobody
args anomaly --e 2 --from true --to eccentric --format csv 0 30 -119.9 121
--- stdout
true,eccentric,notices
0,0,
30,17.8708606313698,
-119.9,-395.3764968437387,
--- stderr
twobody: argument 4: cannot convert the true anomaly 121: the true anomaly lies beyond the asymptotes of the orbit
--- status
1
