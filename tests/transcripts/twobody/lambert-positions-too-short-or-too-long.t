# Regression: positions near 1e-200, whose squared lengths underflow to 0,
# were refused as "the inputs overflow". The error line now names the
# position that underflows; positions whose lengths overflow still say so.
program twobody
args lambert --mu 1 --format csv --keep-going
--- stdin
1e-200 0 0 0 1e-200 0 1
1e-200 0 0 0 1 0 1
1 0 0 0 1e-170 1e-170 1
1e200 0 0 0 1e200 0 1
--- stdout
rx,ry,rz,vx,vy,vz,v2x,v2y,v2z,t,revolutions,branch,error_estimate,iterations
--- stderr
twobody: 1: cannot compute the transfer: r1 and r2 are too short: their squared lengths underflow to 0
twobody: 2: cannot compute the transfer: r1 is too short: its squared length underflows to 0
twobody: 3: cannot compute the transfer: r2 is too short: its squared length underflows to 0
twobody: 4: cannot compute the transfer: the inputs overflow
--- status
1
