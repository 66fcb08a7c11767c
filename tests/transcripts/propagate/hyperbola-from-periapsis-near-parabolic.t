# A canonical-unit hyperbola of eccentricity 1 + 2e-6 started at periapsis,
# out to 560 periapsis distances; within 6e-15 of its size of the 50-digit
# reference, where one unit in the last place of an input moves the state by
# 7e-14 (the speed at periapsis is 1000 times that far out).
program propagate
--- file hyperbola.deck
1 0 0
0 1.4142142694 0
0
1
0
0
--- stdin
hyperbola.deck
--- stdout | escaped
Enter input file name:\x20
filename = hyperbola.deck
       1.0000000000000000        0.0000000000000000        0.0000000000000000
       0.0000000000000000        1.4142142694000000        0.0000000000000000
       0.0000000000000000
       1.0000000000000000
       0.0000000000000000
0
Output pos/vel:\x20
    -220.6722968632691000       29.7806414724993600        0.0000000000000000
      -0.0945696495696136        0.0063539038589939        0.0000000000000000
Output pos/vel:\x20
    -352.0626670143646000       37.5865752288641900        0.0000000000000000
      -0.0750648357350500        0.0039970606310846        0.0000000000000000
Output pos/vel:\x20
    -462.2724188574260000       43.0575187132674700        0.0000000000000000
      -0.0655782817389234        0.0030489031278162        0.0000000000000000
Output pos/vel:\x20
    -560.6476475880864000       47.4115438269212300        0.0000000000000000
      -0.0595842542068248        0.0025163170065734        0.0000000000000000
--- status
0
