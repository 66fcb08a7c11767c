# Notices as data: a circular equatorial orbit has no node and no periapsis,
# a parabola no finite a; in csv the notices column names them, joined by
# ";". A hyperbola has its time from periapsis and its F and N, and none of
# the fault lines of the elliptic formulas.
program twobody
args elements --mu 1 --format csv
--- stdin
1 0 0 0 1 0
2 0 0 0 1 0.0
1 0 0 0.5 2 0.5
1 0.5 0.25 -0.5 0.5 -0.5
--- stdout
a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,t_periapsis,conic_anom,conic_mean_anom,notices
1,0,0,0,0,0,0,0,1,6.283185307179586,0,0,0,equatorial;perigee-undefined
0,1,0,0,0,0,0,0,4,0,0,0,0,parabolic;equatorial;perigee-undefined
-0.4000000000000001,3.409545424246464,14.036243467926479,0,342.4029524497954,0,17.597047550204604,0,4.25,0,0.14185444698437516,13.168889417952354,32.127401476085986,
1.004275076592033,0.399802127191754,35.264389682754654,225,289.0245755687089,270.8248236358379,228.7677701326946,249.3846865561877,0.84375,6.323519986661229,-1.5663916945911642,-110.61531344381231,-89.1751763641621,
--- status
0
