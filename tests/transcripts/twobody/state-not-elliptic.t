# A parabola and a hyperbola as rv2elem gives them (a = 0, a < 0) are not
# ellipses: an error line each, the ellipse between them is converted, status 1.
program twobody
args state --mu 1
--- stdin
0 1 0 0 0 0
1.5 0.3 170 350 15 300
-0.4 3.4 14 0 342 0
--- stdout
       0.4891777995252566        1.2863436255316270       -0.2383492924347704        0.6934283353339420       -0.5286328107736696        0.0705641399072933
--- stderr
twobody: 1: cannot compute the state: the orbit is not elliptic (e = 1, a = 0; e below 1 and a above 0 are needed)
twobody: 3: cannot compute the state: the orbit is not elliptic (e = 3.4, a = -0.4; e below 1 and a above 0 are needed)
--- output
twobody: 1: cannot compute the state: the orbit is not elliptic (e = 1, a = 0; e below 1 and a above 0 are needed)
       0.4891777995252566        1.2863436255316270       -0.2383492924347704        0.6934283353339420       -0.5286328107736696        0.0705641399072933
twobody: 3: cannot compute the state: the orbit is not elliptic (e = 3.4, a = -0.4; e below 1 and a above 0 are needed)
--- status
1
