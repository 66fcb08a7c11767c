# Times given one by one, in their order and of either sign, a day on and an
# hour and a half back; csv with the shortest numbers that read back exactly.
program twobody
args propagate --mu 398600.4418 --to 86400 --to -5400 --to 0 --format csv 7000 100 -50 0.5 7.5 1.0
--- stdout
rx,ry,rz,vx,vy,vz,t
-6483.5598593108225,-2271.4938936661356,-245.52056567839773,3.1018993635763197,-7.002951391227814,-0.9660464389146644,86400
6228.946087122111,3780.0746437325206,449.8813151732689,-3.3276523976258057,6.400958523466724,0.8874617448279504,-5400
7000,100,-50,0.5,7.5,1,0
--- status
0
