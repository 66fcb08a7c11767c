# The element lines that rv2elem prints for the state of examples/leo.deck,
# (7000, 100, -50) km and (0.5, 7.5, 1.0) km/s, carried as they stand into an
# elem2rv deck with mu after them: the state comes back to within the last
# printed digits.
program elem2rv
--- file leo-elements.deck
    7070.9797596678530000        0.0797301947033027        7.6458416146232520
       3.8682040383217220      269.5041009292358000       78.3258487897647500
  398600.4418000000000000
--- stdin
leo-elements.deck
--- stdout | escaped
Enter input file name:\x20
filename = leo-elements.deck
Input elements (a,e,i,lan,w,m):\x20
    7070.9797596678530000        0.0797301947033027        7.6458416146232520
       3.8682040383217220      269.5041009292358000       78.3258487897647500
Input mu:   398600.4418000000000000
Output pos/vel:\x20
    6999.9999999999990000      100.0000000000005000      -49.9999999999999200
       0.4999999999999992        7.5000000000000000        0.9999999999999999
--- stderr
--- status
0
--- end
