# With --normal the transfer of 180 degrees lies in the plane across it; retrograde goes the other way round.
program twobody
args lambert --mu 1 --normal 0,0,1 --format csv 1 0 0 -1.5 0 0 5.7
--- stdout
rx,ry,rz,vx,vy,vz,v2x,v2y,v2z,t,revolutions,branch,error_estimate,iterations
1,0,0,0.16454633719020573,1.0954451150103321,0,0.16454633719020573,-0.7302967433402214,0,5.7,0,0,2.5325716550760637e-15,2
--- status
0
