# The whole run: the built-in eccentric anomaly to the true anomaly, and the
# result back to the eccentric anomaly, which returns to the input. The blank
# at the end of the "Inputs:" and result lines is written \x20.
program anomaly
--- stdout | escaped
Inputs:\x20
    x =      302.4241917000000000
    e =        0.0000676999675900
    i = 1
output true anomaly      =      302.4209174359100000\x20
Inputs:\x20
    x =      302.4209174359100000
    e =        0.0000676999675900
    i = 0
output eccentric anomaly =      302.4241917000000000\x20
--- stderr
--- status
0
--- end
