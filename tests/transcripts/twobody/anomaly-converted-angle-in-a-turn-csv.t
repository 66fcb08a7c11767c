# The converted angle in csv lies in [0, 360): the negative eccentric anomaly
# of a negative mean anomaly is written a turn on, one that rounds to 360 is
# 0; the angle given stays as given.
program twobody
args anomaly --e 0.1 --from mean --to eccentric --format csv -- -30 -1e-300 360
--- stdout
mean,eccentric,notices
-30,326.8684213148125,
-1e-300,0,
360,0,
--- status
0
