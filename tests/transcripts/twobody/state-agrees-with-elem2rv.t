# The elements of examples/elem2rv-general.deck: the six numbers of elem2rv's
# state lines, digit for digit, on one row.
program twobody
args state --mu 1 1.5 0.3 170 350 15 300
--- stdout
       0.4891777995252566        1.2863436255316270       -0.2383492924347704        0.6934283353339420       -0.5286328107736696        0.0705641399072933
--- status
0
