# In csv a hyperbola's converted true anomaly lies in [0, 360), as every
# angle there (-47.8 degrees is written 312.2), and the F given stays as
# given; in text it is signed. The help says both.
program twobody
args anomaly --e 2 --from eccentric --to true --format csv -- -30 30
--- stdout
eccentric,true,notices
-30,312.1782081532296,
30,47.82179184677038,
--- status
0
