# Equal steps over a span near the largest double: no time overflows on the
# way (the span times k would), and the last time is the end itself.
program twobody
args propagate --mu 398600.4418 --to 1e308 --steps 3 --format csv 7000 100 -50 0.5 7.5 1
--- stdout
rx,ry,rz,vx,vy,vz,t
7000,100,-50,0.5,7.5,1,0
--- stderr
twobody: cannot compute the state at t = 3.333333333333333e+307: rounding leaves none of its digits
twobody: cannot compute the state at t = 6.666666666666666e+307: rounding leaves none of its digits
twobody: cannot compute the state at t = 1e+308: rounding leaves none of its digits
--- status
1
