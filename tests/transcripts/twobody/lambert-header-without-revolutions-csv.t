# A header may leave the revolutions out (and hold other columns): each record is then of --revolutions, default 0; a short time gives a hyperbola.
program twobody
args lambert --mu 1 --format csv
--- stdin
t,r2x,r2y,r2z,r1x,r1y,r1z,note
4.5,-1.3,0.8,0.1,1,0,0,mars
0.2,0,1.5,0,1,0,0,fast
--- stdout
rx,ry,rz,vx,vy,vz,v2x,v2y,v2z,t,revolutions,branch,error_estimate,iterations
1,0,0,0.20742853385381582,1.0651431921116201,0.13314289901395251,-0.28356306637572976,-0.6448405684700279,-0.08060507105875349,4.5,0,0,3.0378189668634286e-15,2
1,0,0,-4.907820517598556,7.560139805669374,0,-5.040093203779583,7.427867119488348,0,0.2,0,0,7.090893039747771e-15,3
--- status
0
