# The elements of examples/elem2rv-general.deck: the six numbers of elem2rv's
# state lines, digit for digit, on one row.
program twobody
args state --mu 1 1.5 0.3 170 350 15 300
--- stdout
       0.4891777995252581        1.2863436255316260       -0.2383492924347702        0.6934283353339417       -0.5286328107736706        0.0705641399072935
--- status
0
