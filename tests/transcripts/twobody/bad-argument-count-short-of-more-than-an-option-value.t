# A record three numbers short: the number of --mu before it cannot be the
# one missing, and the line does not say it is.
program twobody
args elements --mu 398600.4418 7000 0 0
--- stderr
twobody: arguments: expected 6 numbers (rx ry rz vx vy vz), found 3
--- status
1
