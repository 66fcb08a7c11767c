# anomaly's built-in conversion: the eccentric anomaly 302.4241917 at
# e = 6.769996759e-05 gives the true anomaly it prints, digit for digit.
program twobody
args anomaly --e 6.769996759e-05 --from eccentric --to true 302.4241917
--- stdout
     302.4241917000000000      302.4209174359100000
--- status
0
