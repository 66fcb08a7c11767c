# A header without a needed column leaves no record to read: --keep-going
# stops there too.
program twobody
args elements --mu 1 --keep-going --input states.csv
--- file states.csv
x,y,z,vx,vy,vz
1,0,0,0,1,0
--- stderr
twobody: states.csv:1:1: the header has no column "rx" (the records need rx ry rz vx vy vz): it reads "x,y,z,vx,vy,vz"
--- status
1
