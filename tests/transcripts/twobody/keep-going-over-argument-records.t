# With --keep-going, each angle of anomaly's arguments is a record of its
# own: a bad one is reported and the next converted.
program twobody
args anomaly --e 0.1 --from mean --to true --format csv --keep-going 30 x 60
--- stdout
mean,true,notices
30,36.407688576445445,
60,70.52368638013607,
--- stderr
twobody: argument 2: expected a number, found "x"
--- status
1
