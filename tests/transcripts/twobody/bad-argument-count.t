# Five numbers as arguments where a state needs six.
program twobody
args elements --mu 1 1 0.5 0.25 -0.5 0.5
--- stderr
twobody: arguments: expected 6 numbers (rx ry rz vx vy vz), found 5; the 1 after --mu is its value
--- status
1
