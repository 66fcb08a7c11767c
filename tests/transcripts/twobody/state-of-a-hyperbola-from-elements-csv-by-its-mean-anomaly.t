# elements' csv of a hyperbola, inbound from 500000 km, carried straight into
# state by the mean anomaly: its N is read from conic_mean_anom, not from m
# (0, as rv2elem gives it), which gave the state at periapsis. The state
# comes back, rx ry rz vx vy vz = -500000 30000 1000 4.9 -0.3 0.1.
program twobody
args state --mu 398600.4418 --format csv
--- stdin
a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,t_periapsis,conic_anom,conic_mean_anom,notices
-17701.04962952978,1.195824422888731,86.87781803324238,176.56013030625397,145.5549105973152,0,214.55964514019453,0,7611.381428228011,0,-94679.19909001119,-222.96113511116252,-1454.2784416647526,
--- stdout
rx,ry,rz,vx,vy,vz,notices
-500000.0000000001,30000.0000000001,999.9999999999709,4.9,-0.30000000000000093,0.09999999999999964,
--- status
0
