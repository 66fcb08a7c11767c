"""Elements to state for mean anomalies beyond a turn: 360 to 1e300 degrees.

A mean anomaly m of a full turn or more stands for its exact remainder
modulo 360 degrees, which is itself a double (the remainder of two doubles
always is).  The reference state is that of the remainder, at 50 digits;
it is cross-checked against the state computed from the unreduced m at a
precision wide enough to carry all of its digits through the reduction.

Each row also carries the one-ulp conditioning of every state component:
the sum over the inputs a, e, i, lan, w, mu and the remainder of m of the
change of that component when the input moves up by one unit in its last
place.  (Against the unreduced m the state is not conditioned at all beyond
about 1e16 degrees: one unit in its last place is more than a turn.)
"""

import math
import os
import random
from fractions import Fraction

from mpmath import mp

import elements as el
import tables

DPS = 50
CHECK_DPS = 80
MU_KM = 398600.4418

COLUMNS = ["a", "e", "i", "lan", "w", "m", "mu", "m_in_turn",
           "rx", "ry", "rz", "vx", "vy", "vz",
           "cond_rx", "cond_ry", "cond_rz", "cond_vx", "cond_vy", "cond_vz"]


def exact_remainder(m_deg):
    """fmod(m, 360) exactly: the sign of m, a magnitude below 360."""
    x = Fraction(m_deg)
    r = abs(x) % 360
    r = r if x >= 0 else -r
    y = float(r)
    if Fraction(y) != r:
        raise AssertionError("remainder of %r is not a double" % m_deg)
    return y


def state(a, e, i, lan, w, m, mu):
    r, v = el.elements_to_state(a, e, i, lan, w, m, mu)
    return list(r) + list(v)


def conditioning(inputs, reference):
    """Per component, the sum of its changes over one-ulp moves of each input."""
    cond = [mp.mpf(0)] * 6
    for k in range(len(inputs)):
        moved = list(inputs)
        moved[k] = math.nextafter(inputs[k], math.inf)
        s = state(*moved)
        cond = [c + abs(x - y) for c, x, y in zip(cond, s, reference)]
    return cond


def pick_e(rng, n):
    if n % 9 == 0:
        return 0.0
    if n % 9 == 1:
        return 0.99999
    u = rng.random()
    if u < 0.3:
        return rng.uniform(0.01, 0.9)
    return 1.0 - 10 ** rng.uniform(-5.0, -1.0)


def cases(rng):
    """(e, m) of every row: fixed cases, then drawn ones."""
    out = [
        (0.9999949, -360.0000010350546),  # one turn back and a hair, near periapsis
        (0.99999, 1e300),
        (0.5, -1e300),
        (0.3, 360.0),
        (0.3, -720.0),
        (0.99999, 360.0 * 2.0 ** 40 + 1e-3),
        (0.99999, -(360.0 * 2.0 ** 20 + 1e-9)),
        (0.7, 1e10 + 0.5),
        (0.9, 2.0 ** 53 * 45.0),  # a whole number of turns
    ]
    for n in range(45):
        sign = 1.0 if rng.random() < 0.5 else -1.0
        out.append((pick_e(rng, n), sign * 10 ** rng.uniform(math.log10(360.0), 300.0)))
    for n in range(16):
        # Near a whole number of turns, that is near periapsis.
        turns = rng.randrange(1, 2 ** rng.randrange(1, 44))
        offset = 10 ** rng.uniform(-9.0, 0.0) * (1.0 if rng.random() < 0.5 else -1.0)
        sign = 1.0 if rng.random() < 0.5 else -1.0
        out.append((1.0 - 10 ** rng.uniform(-5.0, -2.0), sign * (360.0 * turns + offset)))
    return out


def table_elements_to_state_mean_anomalies(out, worst):
    rng = random.Random(20261222)
    rows = []
    for e, m in cases(rng):
        if rng.random() < 0.5:
            mu, rp = MU_KM, rng.uniform(6600.0, 42000.0)
        else:
            mu, rp = 1.0, rng.uniform(0.8, 1.5)
        a = rp / (1.0 - e)
        i = rng.uniform(0.0, 180.0)
        lan = rng.uniform(0.0, 360.0)
        w = rng.uniform(0.0, 360.0)
        m_in_turn = exact_remainder(m)
        inputs = [a, e, i, lan, w, m_in_turn, mu]
        with mp.workdps(DPS):
            reference = state(*inputs)
            cond = conditioning(inputs, reference)
            ea = el.kepler_ell(el.rad(m_in_turn), e)
            worst.record("mean anomalies: Kepler residual",
                         abs(ea - e * mp.sin(ea) - el.rad(m_in_turn)))
        scale_r = max(abs(x) for x in reference[:3])
        scale_v = max(abs(x) for x in reference[3:])
        # The unreduced m, with enough digits for all of its own.
        digits = CHECK_DPS + max(0, int(math.log10(abs(m))))
        with mp.workdps(digits):
            whole = state(a, e, i, lan, w, m, mu)
            worst.record("mean anomalies: reduced vs unreduced (rel)",
                         max(max(abs(x - y) for x, y in zip(whole[:3], reference[:3])) / scale_r,
                             max(abs(x - y) for x, y in zip(whole[3:], reference[3:])) / scale_v))
        with mp.workdps(CHECK_DPS):
            fine = state(*inputs)
            worst.record("mean anomalies: 50 vs 80 digits (rel)",
                         max(max(abs(x - y) for x, y in zip(fine[:3], reference[:3])) / scale_r,
                             max(abs(x - y) for x, y in zip(fine[3:], reference[3:])) / scale_v))
        rows.append([tables.fmt_in(x) for x in (a, e, i, lan, w, m, mu, m_in_turn)]
                    + [tables.fmt_out(x) for x in reference]
                    + [tables.fmt_out(x) for x in cond])
    tables.write_table(os.path.join(out, "elements_to_state_mean_anomalies.tsv"), COLUMNS, rows)
    return {"elements_to_state_mean_anomalies": len(rows)}
