# A zero position cannot have elements: an error line with its line, the run
# goes on to the next record, and the status is 1.
program twobody
args elements --mu 1 --format csv
--- stdin
0 0 0 1 2 3
1 0 0 0 1 0
--- stdout
a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,t_periapsis,conic_anom,conic_mean_anom,notices
1,0,0,0,0,0,0,0,1,6.283185307179586,0,0,0,equatorial;perigee-undefined
--- stderr
twobody: 1: cannot compute the elements: a division by zero
--- output
a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,t_periapsis,conic_anom,conic_mean_anom,notices
twobody: 1: cannot compute the elements: a division by zero
1,0,0,0,0,0,0,0,1,6.283185307179586,0,0,0,equatorial;perigee-undefined
--- status
1
