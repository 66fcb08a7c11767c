# Numbers in csv: the shortest text that reads back to the same double, in
# plain decimal from 1e-4 up to below 1e16 and in scientific form beyond,
# as common languages print them; a negative zero is 0.
program twobody
args propagate --mu 398600.4418 --to 0 --format csv --input states.csv
--- file states.csv
500000 0.0001 -0 1e-07 0.001 1.5e-5
1.5e22 12345678.9 -0.00001 0 1e16 9999999999999998
--- stdout
rx,ry,rz,vx,vy,vz,t
500000,0.0001,0,1e-07,0.001,1.5e-05,0
1.5e+22,12345678.9,-1e-05,0,1e+16,9999999999999998,0
--- status
0
