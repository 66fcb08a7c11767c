# Regression: a transfer 5e-12 rad short of 180 degrees with both positions
# in the xy plane was refused as uncertain by 4e-05, where its error is
# 8e-16: its cross product is exact, and the estimate now says so. The same
# angle in no coordinate plane rests on the cross product's rounding and is
# still refused.
program twobody
args lambert --mu 1 --normal 0,0,1 --format csv --keep-going
--- stdin
1 0 0 -2 1e-11 0 3
0.6 0.48 0.64 -1.199999999993753 -0.9600000000078088 -1.28 3
--- stdout
rx,ry,rz,vx,vy,vz,v2x,v2y,v2z,t,revolutions,branch,error_estimate,iterations
1,0,0,-0.5643352847623647,1.1547005383801916,0,-0.5643352847666948,-0.5773502691872742,0,3,0,0,4.328375211568795e-15,2
--- stderr
twobody: 2: cannot compute the transfer: rounding leaves it uncertain by 6e-05 of its size
--- status
1
