# Angles in csv and jsonl lie in [0, 360): the node of a LEO state 600 s on,
# a whole turn round in rv2elem's digits (360), is 0.
program twobody
args elements --mu 398600.4418 --format jsonl --input states.csv
--- file states.csv
5584.427921162197,4192.052298881907,5.589403065175877e-07,-4.558029758313239,5.9795741559757465,7.972765541300996e-10
--- stdout
{"a":6915.843305888847,"e":0.012168681444748015,"i":7.639437268410975e-09,"lan":0,"w":180.00000000000085,"m":217.7376674833623,"true_anom":216.8943911851161,"eccen_anom":217.3150184706842,"semi_latus_rectum":6914.819229886764,"period":5723.7241834097085,"t_periapsis":-2261.8620917048697,"conic_anom":-142.6849815293158,"conic_mean_anom":-142.2623325166377,"notices":[]}
--- status
0
