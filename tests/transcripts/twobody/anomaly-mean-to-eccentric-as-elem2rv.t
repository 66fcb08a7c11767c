# Mean to eccentric is Kepler's equation as elem2rv solves it, near e = 1
# included (e = 0.99, m = 15, where Newton's steps alone end far from the
# root); a negative mean anomaly gives the negative root.
program twobody
args anomaly --e 0.99 --from mean --to eccentric 15 -15 359
--- stdout
      15.0000000000000000       67.3468418886003100
     -15.0000000000000000      -67.3468418886003100
     359.0000000000000000      335.2741777590618000
--- status
0
