# A nearly radial ellipse in space, r and v 4e-11 rad from parallel: each
# component of h = r x v is a small difference of large products, formed
# with both products' rounding carried, and w takes its last digits from
# that form.
program rv2elem
--- file radial.deck
-78326.32834159443 -12073.459387716895 -117861.68812708407
-1.1487399785280517 -0.17707028752857373 -1.7285686175477675
398600.4418
--- stdin
radial.deck
--- stdout | escaped
Enter input file name:\x20
filename = radial.deck
Input pos/vel:\x20
  -78326.3283415944300000   -12073.4593877169000000  -117861.6881270841000000
      -1.1487399785280520       -0.1770702875285737       -1.7285686175477670
Input mu:   398600.4418000000000000
Output elements (a,e,i,lan,w,m):
  312861.3340808052000000        1.0000000000000000       76.1052611362615600
     347.1768113431548000       58.7440959711680000        8.9043947736268120
True anom, eccen anom, semi-latus rectum:\x20
     179.9999999966355000       56.9047180031174700        0.0000000000000003
Period:\x20
 1741561.5177120140000000
--- status
0
