"""Hard states for the elements: at and next to the apsides and the node,
equatorial ones, near-parabolic ellipses and hyperbolas and nearly radial
states, each with the one-ulp conditioning of every element; and anomaly
conversions next to 0 and 180 degrees with theirs.

The conditioning of a result is the largest change of it (relative for a, e
is absolute, angles as the smaller arc, in degrees) when one input double
moves up by one unit in the last place, each computed at 50 digits: a
computation in doubles from those inputs is fairly judged against it.
"""

import math
import os
import random

from mpmath import mp

import elements as el
import tables
from vec import vec, dot, cross, norm, scale, lincomb, rel_diff

DPS = 50
CHECK_DPS = 80
MU_KM = 398600.4418
DEG = math.pi / 180

ELEMENTS = ("a", "e", "i", "lan", "w", "m", "nu", "E", "p", "T")
ANGLES = ("i", "lan", "w", "m", "nu", "E")
RELATIVE = ("a", "p", "T")
COLS = (["class", "rx", "ry", "rz", "vx", "vy", "vz", "mu"] + list(ELEMENTS)
        + ["cond_" + k for k in ELEMENTS])


def log_uniform(rng, lo, hi):
    return 10 ** rng.uniform(math.log10(lo), math.log10(hi))


def angle_gap(a, b):
    """Smaller arc between two angles in radians."""
    d = el.wrap_2pi(a - b)
    return min(d, 2 * mp.pi - d)


def conic_elements(rd, vd, mu):
    """Elements of a double state on any conic but the parabola, angles in
    degrees. An ellipse's anomalies are the usual ones; a hyperbola has no
    eccentric anomaly, and gets what the elliptic formulas give it in exact
    arithmetic: E = M = 0 moving away from periapsis (or at it), 360
    approaching, and a period of 0."""
    rv, vv, mu = vec(rd), vec(vd), mp.mpf(mu)
    r = norm(rv)
    hv = cross(rv, vv)
    h = norm(hv)
    hhat = scale(1 / h, hv)
    ev = el.eccentricity_vector(rv, vv, mu)
    e = norm(ev)
    alpha = 2 / r - dot(vv, vv) / mu
    a = 1 / alpha
    if hv[0] == 0 and hv[1] == 0:
        sgn = 1 if hv[2] > 0 else -1
        i = mp.mpf(0) if sgn > 0 else mp.pi
        lan = mp.mpf(0)
        w = el.wrap_2pi(mp.atan2(sgn * ev[1], ev[0]))
    else:
        i = mp.atan2(mp.hypot(hv[0], hv[1]), hv[2])
        nv = (-hv[1], hv[0], mp.mpf(0))
        lan = el.wrap_2pi(mp.atan2(nv[1], nv[0]))
        w = el.wrap_2pi(mp.atan2(dot(cross(nv, ev), hhat), dot(nv, ev)))
    nu = el.wrap_2pi(mp.atan2(dot(cross(ev, rv), hhat), dot(ev, rv)))
    if alpha > 0:
        ea = el.wrap_2pi(el.true_to_ecc(nu, e))
        m = el.wrap_2pi(ea - e * mp.sin(ea))
        period = 2 * mp.pi * mp.sqrt(a ** 3 / mu)
    else:
        ea = mp.mpf(0) if dot(rv, vv) >= 0 else 2 * mp.pi
        m = ea
        period = mp.mpf(0)
    out = {"a": a, "e": e, "i": i, "lan": lan, "w": w, "m": m, "nu": nu,
           "E": ea, "p": h * h / mu, "T": period}
    for k in ANGLES:
        out[k] = el.deg(out[k])
    return out


def difference(k, x, y):
    """How far apart two values of element k are: relative for a, p and T,
    absolute for e, the smaller arc for angles (degrees)."""
    if k in ANGLES:
        return el.deg(angle_gap(el.rad(x), el.rad(y)))
    if k in RELATIVE:
        return abs(x - y) / abs(y) if y != 0 else abs(x - y)
    return abs(x - y)


def conditioning(rd, vd, mu, ref):
    inputs = list(rd) + list(vd)
    worst = {k: mp.mpf(0) for k in ELEMENTS}
    for n in range(6):
        moved = list(inputs)
        moved[n] = math.nextafter(moved[n], math.inf)
        other = conic_elements(moved[0:3], moved[3:6], mu)
        for k in ELEMENTS:
            worst[k] = max(worst[k], difference(k, other[k], ref[k]))
    if ref["a"] < 0:
        worst["E"] = worst["m"] = worst["T"] = mp.mpf(0)
    return worst


def reference_row(cls, rd, vd, mu, worst):
    """A table row, with its self-checks: 80 against 50 digits, and for
    an ellipse the state again from its elements."""
    with mp.workdps(DPS):
        ref = conic_elements(rd, vd, mu)
        cond = conditioning(rd, vd, mu, ref)
        if ref["a"] > 0:
            r2, v2 = el.elements_to_state(ref["a"], ref["e"], ref["i"], ref["lan"],
                                          ref["w"], ref["m"], mu)
            worst.record("hard states: elements -> state (rel)",
                         max(rel_diff(r2, vec(rd)), rel_diff(v2, vec(vd))), mp.mpf("1e-20"))
    with mp.workdps(CHECK_DPS):
        ref8 = conic_elements(rd, vd, mu)
        d = max(difference(k, ref8[k], ref[k]) / max(cond[k], mp.mpf("1e-300"))
                for k in ELEMENTS if cond[k] > 0)
        worst.record("hard states: 50 vs 80 digits over conditioning", d, mp.mpf("1e-10"))
    return ([cls] + [tables.fmt_in(x) for x in tuple(rd) + tuple(vd) + (mu,)]
            + [tables.fmt_out(ref[k]) for k in ELEMENTS]
            + [tables.fmt_out(cond[k]) for k in ELEMENTS])


def units(rng):
    if rng.random() < 0.5:
        return MU_KM, rng.uniform(6600.0, 42000.0)
    return 1.0, rng.uniform(0.8, 1.5)


def near(rng, angle, exact_every, n):
    """angle itself every exact_every-th row, otherwise angle +- 1e-12..1e-3."""
    if n % exact_every == 0:
        return angle
    delta = log_uniform(rng, 1e-12, 1e-3)
    return angle + (delta if rng.random() < 0.5 else -delta)


def conic_state(rng, e, nu, w=None, i=None, equatorial=False):
    mu, rp = units(rng)
    if i is None:
        i = rng.uniform(5.0, 175.0) * DEG
    if w is None:
        w = rng.uniform(0.0, 360.0) * DEG
    lan = rng.uniform(0.0, 360.0) * DEG
    with mp.workdps(DPS):
        r, v = el.state_from_periapsis(rp, e, mp.mpf(i), mp.mpf(lan), mp.mpf(w), mp.mpf(nu), mu)
        r, v = [float(x) for x in r], [float(x) for x in v]
    if equatorial:
        r[2] = v[2] = 0.0
    return tuple(r), tuple(v), mu


def ordinary_e(rng):
    return rng.uniform(0.01, 0.95) if rng.random() < 0.8 else 1.0 - log_uniform(rng, 1e-3, 0.05)


def radial_state(rng, bound):
    """A state whose velocity lies 1e-12..1e-3 rad off the radial line,
    outwards or inwards, with the energy of an ellipse or a hyperbola."""
    mu, rp = units(rng)
    big_r = rp * rng.uniform(1.0, 5.0)
    f = rng.uniform(0.1, 0.95) if bound else rng.uniform(1.05, 4.0)
    gamma = log_uniform(rng, 1e-12, 1e-3)
    sign = 1 if rng.random() < 0.5 else -1
    with mp.workdps(DPS):
        th, ph = mp.mpf(rng.uniform(0.0, math.pi)), mp.mpf(rng.uniform(0.0, 2 * math.pi))
        u = (mp.sin(th) * mp.cos(ph), mp.sin(th) * mp.sin(ph), mp.cos(th))
        x = vec((rng.uniform(-1, 1), rng.uniform(-1, 1), rng.uniform(-1, 1)))
        t = lincomb(1, x, -dot(x, u), u)
        t = scale(1 / norm(t), t)
        speed = mp.sqrt(f * 2 * mp.mpf(mu) / big_r)
        r = scale(big_r, u)
        v = lincomb(speed * sign * mp.cos(gamma), u, speed * mp.sin(gamma), t)
        return tuple(float(c) for c in r), tuple(float(c) for c in v), mu


def far_hyperbola_state(rng, n):
    """A state on a hyperbola of e from 10 to 1e4, 10 to 1e6 periapsis
    distances out, moving away from periapsis or towards it: nearly on its
    asymptote, the angle between r and the asymptote the small quantity."""
    e = log_uniform(rng, 10.0, 1e4)
    ratio = log_uniform(rng, 10.0, 1e6)
    sign = 1 if n % 2 == 0 else -1
    with mp.workdps(DPS):
        e_mp = mp.mpf(e)
        nu = sign * mp.acos(((1 + e_mp) / ratio - 1) / e_mp)
        return conic_state(rng, e, nu)


def hard_states(rng):
    """(class, r, v, mu) of every family."""
    pi = math.pi
    for n in range(60):
        e = ordinary_e(rng)
        yield ("periapsis",) + conic_state(rng, e, near(rng, 0.0, 4, n))
    for n in range(60):
        e = ordinary_e(rng)
        yield ("apoapsis",) + conic_state(rng, e, near(rng, pi, 4, n))
    for n in range(60):
        e = ordinary_e(rng)
        w = near(rng, 0.0 if n % 2 else pi, 4, n // 2)
        yield ("node",) + conic_state(rng, e, rng.uniform(0.0, 360.0) * DEG, w=w)
    for n in range(30):
        e = ordinary_e(rng)
        w = near(rng, 0.0 if n % 2 else pi, 3, n)
        nu = near(rng, 0.0 if n % 4 < 2 else pi, 3, n + 1)
        yield ("node_apsis",) + conic_state(rng, e, nu, w=w)
    for n in range(40):
        e = ordinary_e(rng)
        nu = near(rng, 0.0 if n % 4 < 2 else pi, 4, n // 2)
        yield ("equatorial",) + conic_state(rng, e, nu, i=0.0 if n % 2 else pi, equatorial=True)
    for n in range(40):
        e = 1.0 - log_uniform(rng, 1e-6, 1e-2)
        yield ("near_parabolic_periapsis",) + conic_state(rng, e, near(rng, 0.0, 4, n))
    for n in range(60):
        e = 1.0 - log_uniform(rng, 1e-12, 1e-3)
        nu = near(rng, 0.0, 4, n) if n % 2 else rng.uniform(-179.0, 179.0) * DEG
        yield ("near_parabolic_ellipse",) + conic_state(rng, e, nu)
    for n in range(60):
        e = 1.0 + log_uniform(rng, 1e-12, 1e-3)
        limit = 0.9 * math.degrees(math.acos(-1.0 / e))
        nu = near(rng, 0.0, 4, n) if n % 2 else rng.uniform(-limit, limit) * DEG
        yield ("near_parabolic_hyperbola",) + conic_state(rng, e, nu)
    for n in range(50):
        yield ("radial_bound",) + radial_state(rng, True)
    for n in range(50):
        yield ("radial_unbound",) + radial_state(rng, False)
    for n in range(60):
        yield ("far_hyperbola",) + far_hyperbola_state(rng, n)


def table_hard_states(out, worst):
    rng = random.Random(20261222)
    rows, counts = [], {}
    for cls, rd, vd, mu in hard_states(rng):
        rows.append(reference_row(cls, rd, vd, mu, worst))
        counts[cls] = counts.get(cls, 0) + 1
    tables.write_table(os.path.join(out, "state_to_elements_hard.tsv"), COLS, rows)
    return counts


# ------------------------------------------------------ anomaly conversions

def converted(x_deg, e, direction):
    x = el.rad(x_deg)
    y = el.ecc_to_true(x, e) if direction == 1 else el.true_to_ecc(x, e)
    return el.deg(y)


def table_anomaly_apsides(out, worst):
    """Conversions within 1e-12..1e-1 degrees of 0, 180 and 360 (and at
    them), either way, with the conditioning of one ulp of x or e."""
    rng = random.Random(20261223)
    rows = []
    for n in range(160):
        u = n % 4
        e = (rng.uniform(0.0, 0.9) if u < 2 else
             1.0 - log_uniform(rng, 1e-6, 0.1) if u == 2 else log_uniform(rng, 1e-8, 1e-2))
        centre = (0.0, 180.0, 180.0, 360.0)[(n // 4) % 4]
        if n % 16 == 0:
            x = centre
        else:
            delta = log_uniform(rng, 1e-12, 1e-1)
            x = centre + delta if centre == 0.0 else centre - delta if centre == 360.0 else \
                centre + (delta if rng.random() < 0.5 else -delta)
        direction = (n // 2) % 2
        with mp.workdps(DPS):
            y = converted(x, e, direction)
            cond = max(abs(converted(math.nextafter(x, math.inf), e, direction) - y),
                       abs(converted(x, math.nextafter(e, math.inf), direction) - y))
        with mp.workdps(CHECK_DPS):
            worst.record("anomaly near apsides: 50 vs 80 digits", abs(converted(x, e, direction) - y),
                         mp.mpf("1e-40"))
        rows.append([tables.fmt_in(x), tables.fmt_in(e), str(direction),
                     tables.fmt_out(y), tables.fmt_out(cond)])
    tables.write_table(os.path.join(out, "anomaly_apsides.tsv"),
                       ["x_deg", "e", "direction", "result_deg", "cond_result"], rows)
    return {"anomaly_apsides": len(rows)}
