# A count of steps too large for any whole-number type is a grid too large,
# not a number that is not whole.
program twobody
args propagate --mu 398600.4418 --to 3600 --steps 99999999999999999999 7000 0 0 0 7.5 1
--- stderr
twobody: the grid holds too many times
Try 'twobody propagate --help' for more information.
--- status
2
