# A grid by step from -1.7e308 to 1.7e308, whose span is beyond the largest
# double: it holds its four times, each finite.
program twobody
args propagate --mu 398600.4418 --from -1.7e308 --to 1.7e308 --step 1e308 7000 100 -50 0.5 7.5 1
--- stderr
twobody: cannot compute the state at t = -1.7e+308: rounding leaves none of its digits
twobody: cannot compute the state at t = -6.999999999999999e+307: rounding leaves none of its digits
twobody: cannot compute the state at t = 3.000000000000001e+307: rounding leaves none of its digits
twobody: cannot compute the state at t = 1.3e+308: rounding leaves none of its digits
--- status
1
