# Reals too small for a double read as the nearest double: position z 1e-400
# is 0 and velocity z -1e-400 is a zero too (echoed without a sign).
program rv2elem
--- file general.deck
1 0.5 1e-400
-0.5 0.5 -1e-400
1
--- stdin
general.deck
--- stdout | escaped
Enter input file name:\x20
filename = general.deck
Input pos/vel:\x20
       1.0000000000000000        0.5000000000000000        0.0000000000000000
      -0.5000000000000000        0.5000000000000000        0.0000000000000000
Input mu:        1.0000000000000000
lan is undefined; orbit is equatorial.\x20
e or node vec is zero; arg of perigee is undefined\x20
Output elements (a,e,i,lan,w,m):
       0.7758828413558753        0.5244229305866541        0.0000000000000000
       0.0000000000000000      187.9148384830252000      229.0272239362783000
True anom, eccen anom, semi-latus rectum:\x20
     198.6502126940528000      212.7655755160891000        0.5625000000000000
Period:\x20
       4.2941191395660490
--- stderr
--- status
0
