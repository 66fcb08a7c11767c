# Numbers that begin with "-." are numbers, as record arguments and as
# option values, without "--" before them.
program twobody
args propagate --mu 1 --to -.25 --psi -.5 --format csv 1 -.0 0 0 1 0
--- stdout
rx,ry,rz,vx,vy,vz,t
0.9689124217106447,-0.24740395925452294,0,0.24740395925452294,0.9689124217106447,0,-0.25
--- status
0
