# elements' csv of a parabola, (2, 0, 0), (-0.6, 0.8, 0) under mu 1, carried
# straight into state by the mean anomaly: p is read from semi_latus_rectum
# (a is rv2elem's 0, which was refused) and Barker's B from conic_mean_anom.
# The state comes back.
program twobody
args state --mu 1 --format csv
--- stdin
a,e,i,lan,w,m,true_anom,eccen_anom,semi_latus_rectum,period,t_periapsis,conic_anom,conic_mean_anom,notices
0,1,0,0,73.73979529168804,0,286.26020470831196,0,2.5600000000000005,0,-1.8240000000000003,-0.7499999999999999,-0.8906249999999998,parabolic;equatorial;perigee-undefined
--- stdout
rx,ry,rz,vx,vy,vz,notices
2.0000000000000004,2.220446049250313e-16,0,-0.6,0.8,0,
--- status
0
