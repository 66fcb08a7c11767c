# A flyby 500,000 km out, inbound at 5 km/s, periapsis 7,000 km: one call
# gives its time from periapsis (below 0: 93,513.955 s before it), its
# hyperbolic anomaly F and mean anomaly N = e sinh F - F in degrees, and no
# fault lines of the elliptic formulas.
program twobody
args elements --mu 398600.4418 --format csv -- 500000 0 0 -4.99730836330975 0.1640400012022336 0
--- stdout
a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,t_periapsis,conic_anom,conic_mean_anom,notices
-17030.132613376732,1.411036141580112,0,0,133.21809416811084,0,226.78190583188916,0,16877.25299106079,0,-93513.95532328483,-215.51230479107707,-1522.0919956802363,equatorial;perigee-undefined
--- status
0
