# A canonical-unit hyperbola of eccentricity 1.5 started at periapsis: the
# four blocks run out to 1100 to 4500 periapsis distances, each within a few
# units of the last printed digit of the 50-digit reference (the earlier
# accuracy estimate refused the fourth, at 2.4e-5, for an error of 4e-15).
program propagate
--- file hyperbola.deck
1 0 0
0 1.5811388300841898 0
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
       0.0000000000000000        1.5811388300841900        0.0000000000000000
       0.0000000000000000
       1.0000000000000000
       0.0000000000000000
0
Output pos/vel:\x20
    -749.1344800541523000      840.9089398430212000        0.0000000000000000
      -0.4722400094557952        0.5279822480527863        0.0000000000000000
Output pos/vel:\x20
   -1493.3515891039340000     1672.9704413908030000        0.0000000000000000
      -0.4718245218756214        0.5275163233755744        0.0000000000000000
Output pos/vel:\x20
   -2237.1904567755770000     2504.6080737882860000        0.0000000000000000
      -0.4716850739774250        0.5273601548612146        0.0000000000000000
Output pos/vel:\x20
   -2980.8737194696920000     3336.0714871203490000        0.0000000000000000
      -0.4716151544494375        0.5272818907277179        0.0000000000000000
--- status
0
