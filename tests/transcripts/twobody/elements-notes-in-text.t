# In text the notices and fault lines are notes on standard error, each with
# the line of its record, written before the record's row.
program twobody
args elements --mu 1
--- stdin
2 0 0 0 1 0
1 0 0 0.5 2 0.5
--- stdout
       0.0000000000000000        1.0000000000000000        0.0000000000000000        0.0000000000000000        0.0000000000000000        0.0000000000000000      360.0000000000000000        0.0000000000000000        4.0000000000000000        0.0000000000000000
      -0.4000000000000001        3.4095454242464640       14.0362434679264800        0.0000000000000000      342.4029524497954000        0.0000000000000000       17.5970475502046000        0.0000000000000000        4.2500000000000000        0.0000000000000000
--- stderr
twobody: 1: note: a is infinite; orbit is parabolic
twobody: 1: note: lan is undefined; orbit is equatorial.
twobody: 1: note: e or node vec is zero; arg of perigee is undefined
twobody: 2: acos: DOMAIN error
twobody: 2: pow: DOMAIN error
--- output
twobody: 1: note: a is infinite; orbit is parabolic
twobody: 1: note: lan is undefined; orbit is equatorial.
twobody: 1: note: e or node vec is zero; arg of perigee is undefined
       0.0000000000000000        1.0000000000000000        0.0000000000000000        0.0000000000000000        0.0000000000000000        0.0000000000000000      360.0000000000000000        0.0000000000000000        4.0000000000000000        0.0000000000000000
twobody: 2: acos: DOMAIN error
twobody: 2: pow: DOMAIN error
      -0.4000000000000001        3.4095454242464640       14.0362434679264800        0.0000000000000000      342.4029524497954000        0.0000000000000000       17.5970475502046000        0.0000000000000000        4.2500000000000000        0.0000000000000000
--- status
0
