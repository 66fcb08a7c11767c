# The true anomaly 120 degrees on e = 2 lies on the asymptote to within the
# rounding of its radians and is refused, as state refuses it; 1e-8 degree
# short of it is converted.
program twobody
args anomaly --e 2 --from true --to eccentric --format csv 119.99999999 120 -120
--- stdout
true,eccentric,notices
119.99999999,1318.8465137217888,
--- stderr
twobody: argument 2: cannot convert the true anomaly 120: the true anomaly lies beyond the asymptotes of the orbit
twobody: argument 3: cannot convert the true anomaly -120: the true anomaly lies beyond the asymptotes of the orbit
--- status
1
