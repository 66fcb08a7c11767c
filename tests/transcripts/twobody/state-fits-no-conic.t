# Elements that fit no conic give an error line each: a parabola of p = 0,
# a hyperbola of a above 0, an ellipse of a below 0 (refused as elem2rv
# refuses it); the ellipse and the hyperbola between them are converted,
# status 1.
program twobody
args state --mu 1
--- stdin
0 1 0 0 0 0
1.5 0.3 170 350 15 300
-0.4 3.4 14 0 342 0
0.4 3.4 14 0 342 0
-1.5 0.3 170 350 15 300
--- stdout
       0.4891777995252566        1.2863436255316270       -0.2383492924347704        0.6934283353339420       -0.5286328107736696        0.0705641399072933
       0.9130142556433474       -0.2878443542291187       -0.0717676579696312        0.6615658605843762        1.9756097725605080        0.4925748389899819
--- stderr
twobody: 1: cannot compute the state: a parabola (e = 1) takes its semi-latus rectum p, above 0, in place of a (e = 1, a = 0)
twobody: 4: cannot compute the state: a hyperbola (e above 1) needs a below 0 (e = 3.4, a = 0.4)
twobody: 5: cannot compute the state: the orbit is not elliptic (e = 0.3, a = -1.5; e below 1 and a above 0 are needed)
--- output
twobody: 1: cannot compute the state: a parabola (e = 1) takes its semi-latus rectum p, above 0, in place of a (e = 1, a = 0)
       0.4891777995252566        1.2863436255316270       -0.2383492924347704        0.6934283353339420       -0.5286328107736696        0.0705641399072933
       0.9130142556433474       -0.2878443542291187       -0.0717676579696312        0.6615658605843762        1.9756097725605080        0.4925748389899819
twobody: 4: cannot compute the state: a hyperbola (e above 1) needs a below 0 (e = 3.4, a = 0.4)
twobody: 5: cannot compute the state: the orbit is not elliptic (e = 0.3, a = -1.5; e below 1 and a above 0 are needed)
--- status
1
