# Angles from standard input, mean to true in csv; the columns are named after
# the kinds, so that the output reads back by name.
program twobody
args anomaly --e 0.1 --from mean --to true --format csv
--- stdin
0
30
-30
180
400
--- stdout
mean,true,notices
0,0,
30,36.407688576445445,
-30,323.5923114235546,
180,180,
400,48.11456466992832,
--- status
0
