# Regression: --steps +3 was refused as not a whole number, though the
# options' reals take a leading +; the whole numbers of the options take it
# too (--steps, --jobs, --revolutions, --all), and +3 is 3.
program twobody
args propagate --mu 1 --from 0 --to 3 --steps +3 --jobs +1 --format csv 1 0 0 0 1 0
--- stdout
rx,ry,rz,vx,vy,vz,t
1,0,0,0,1,0,0
0.5403023058681398,0.8414709848078965,0,-0.8414709848078965,0.5403023058681398,0,1
-0.41614683654714213,0.9092974268256818,0,-0.9092974268256819,-0.41614683654714235,0,2
-0.9899924966004452,0.14112000805986746,0,-0.1411200080598675,-0.9899924966004456,0,3
--- status
0
