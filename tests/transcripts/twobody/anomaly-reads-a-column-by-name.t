# The true anomalies of a csv written by twobody anomaly, read back from their
# column by name: to eccentric, in jsonl.
program twobody
args anomaly --e 0.1 --from true --to eccentric --format jsonl --input angles.csv
--- file angles.csv
mean,true,notices
30,36.407688576445445,
45,53.849399235841894,
--- stdout
{"true":36.407688576445445,"eccentric":33.13157868518748,"notices":[]}
{"true":53.849399235841894,"eccentric":49.34684294576721,"notices":[]}
--- status
0
