# A time forgotten after --to: it takes the first number of the state, and the
# record, one number short, says which number went to the option.
program twobody
args propagate --mu 398600.4418 --to 7000 100 -50 0.5 7.5 1.0
--- stderr
twobody: arguments: expected 6 numbers (rx ry rz vx vy vz), found 5; the 7000 after --to is its value
--- status
1
