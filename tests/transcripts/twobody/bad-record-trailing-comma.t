# A comma after the last number of a record is named as a trailing comma,
# at its own column.
program twobody
args elements --mu 1
--- stdin
1,0,0,0,1,0,
--- stderr
twobody: 1:12: expected the end of the line after 6 numbers (rx ry rz vx vy vz), found a trailing ","
--- status
1
