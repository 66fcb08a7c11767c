"""Anomalies, Kepler's equation, times from periapsis and elements to state
for every conic: ellipses, the parabola and hyperbolas, with the hard bands
next to e = 1 on either side (1 -+ 1e-3 ... 1e-12), next to periapsis, far
out on hyperbolas (near the asymptotes, N up to 1e12) and e up to 1e4.

Every value comes with its one-ulp conditioning: the largest change of it
when one input double moves up by one unit in the last place (an e of
exactly 1 is held, since moving it changes the conic), each computed at
the working precision. A computation in doubles is fairly judged against
that. Angles are in radians; the parabola's D = tan(nu/2) and Barker's
B = D + D^3/3 are pure numbers.
"""

import math
import os
import random

from mpmath import mp

import elements as el
import tables
from vec import vec, dot, cross, norm, lincomb

DPS = 60
CHECK_DPS = 90
MU_KM = 398600.4418

# The eccentricities of every conic, the bands next to e = 1 included.
ECCENTRICITIES = [0.0, 0.1, 0.5, 0.9, 0.99,
                  1 - 1e-3, 1 - 1e-6, 1 - 1e-9, 1 - 1e-12,
                  1.0,
                  1 + 1e-12, 1 + 1e-9, 1 + 1e-6, 1 + 1e-3,
                  1.01, 1.5, 2.0, 10.0, 100.0, 1e4]


def up(x):
    """The double one unit in the last place above x."""
    return math.nextafter(x, math.inf)


def kind(e):
    e = mp.mpf(e)
    return "ellipse" if e < 1 else ("parabola" if e == 1 else "hyperbola")


# ------------------------------------------------------------- the formulas

def anomaly_of_true(nu, e):
    """E, D or F of the true anomaly nu (within (-pi, pi))."""
    nu, e = mp.mpf(nu), mp.mpf(e)
    t = mp.tan(nu / 2)
    k = kind(e)
    if k == "parabola":
        return t
    if k == "ellipse":
        return 2 * mp.atan(mp.sqrt((1 - e) / (1 + e)) * t)
    return 2 * mp.atanh(mp.sqrt((e - 1) / (e + 1)) * t)


def true_of_anomaly(x, e):
    """The true anomaly (within (-pi, pi]) of E (reduced into (-pi, pi]),
    D or F."""
    x, e = mp.mpf(x), mp.mpf(e)
    k = kind(e)
    if k == "parabola":
        return 2 * mp.atan(x)
    if k == "ellipse":
        x = x - 2 * mp.pi * mp.nint(x / (2 * mp.pi))
        return 2 * mp.atan(mp.sqrt((1 + e) / (1 - e)) * mp.tan(x / 2))
    return 2 * mp.atan(mp.sqrt((e + 1) / (e - 1)) * mp.tanh(x / 2))


def mean_of_anomaly(x, e):
    x, e = mp.mpf(x), mp.mpf(e)
    k = kind(e)
    if k == "parabola":
        return x + x ** 3 / 3
    if k == "ellipse":
        return x - e * mp.sin(x)
    return e * mp.sinh(x) - x


def anomaly_of_mean(m, e):
    """Kepler's equation solved; an ellipse's M is reduced into [-pi, pi]
    first, so E lies there."""
    m, e = mp.mpf(m), mp.mpf(e)
    k = kind(e)
    if k == "parabola":
        return 2 * mp.sinh(mp.asinh(3 * m / 2) / 3)
    if k == "ellipse":
        m = m - 2 * mp.pi * mp.nint(m / (2 * mp.pi))
        return el.kepler_ell(m, e)
    return el.kepler_hyp(m, e)


FUNCTIONS = {
    "true_to_anomaly": anomaly_of_true,
    "anomaly_to_true": true_of_anomaly,
    "anomaly_to_mean": mean_of_anomaly,
    "mean_to_anomaly": anomaly_of_mean,
}


def conditioning(fn, inputs, held=(), gap=lambda a, b: abs(a - b)):
    """The largest change of fn (as gap measures it) when one of the double
    inputs moves up by one unit in the last place (those in held stay)."""
    base = fn(*inputs)
    worst = mp.mpf(0)
    for k, x in enumerate(inputs):
        if k in held:
            continue
        moved = list(inputs)
        moved[k] = up(x)
        worst = max(worst, gap(fn(*moved), base))
    return base, worst


def state_gap(a, b):
    """The larger of the position and the velocity change, each relative to
    the size of b's."""
    dr = norm(vec([a[j] - b[j] for j in range(3)])) / norm(vec(b[:3]))
    dv = norm(vec([a[j] - b[j] for j in range(3, 6)])) / norm(vec(b[3:]))
    return max(dr, dv)


def checked(fn, inputs, worst, name, held=()):
    """The value and conditioning at DPS, checked at CHECK_DPS."""
    with mp.workdps(DPS):
        value, cond = conditioning(fn, inputs, held)
    with mp.workdps(CHECK_DPS):
        again = fn(*inputs)
    worst(name, abs(again - value) / max(abs(again), mp.mpf(1e-300)), mp.mpf("1e-40"))
    return value, cond


# -------------------------------------------------------- anomaly table

def log_uniform(rng, lo, hi):
    return 10 ** rng.uniform(math.log10(lo), math.log10(hi))


def true_anomalies(rng, e):
    """(class, nu) of the conic of e: near periapsis, anywhere, and near
    the asymptotes of a hyperbola (or far round the parabola)."""
    if e < 1:
        limit = math.pi
    elif e == 1:
        limit = math.pi
    else:
        limit = math.acos(-1.0 / e)
    out = [("periapsis", 0.0)]
    for _ in range(3):
        out.append(("near_periapsis", rng.choice((1, -1)) * log_uniform(rng, 1e-10, 1e-3)))
    for _ in range(4):
        out.append(("anywhere", rng.uniform(-0.95, 0.95) * limit))
    for _ in range(3):
        gap = log_uniform(rng, 1e-9, 1e-2) * limit
        out.append(("far_out", rng.choice((1, -1)) * (limit - gap)))
    return out


def anomaly_rows(rng, worst):
    rows = []
    for e in ECCENTRICITIES:
        held = (1,) if e == 1.0 else ()
        for cls, nu in true_anomalies(rng, e):
            x_exact, cond = checked(anomaly_of_true, (nu, e), worst, "conics: true to anomaly", held)
            if not math.isfinite(float(x_exact)):
                continue
            rows.append([cls, "true_to_anomaly", tables.fmt_in(e), tables.fmt_in(nu),
                         tables.fmt_out(x_exact), tables.fmt_out(cond)])
            x = float(x_exact)
            value, cond = checked(true_of_anomaly, (x, e), worst, "conics: anomaly to true", held)
            rows.append([cls, "anomaly_to_true", tables.fmt_in(e), tables.fmt_in(x),
                         tables.fmt_out(value), tables.fmt_out(cond)])
            with mp.workdps(DPS):
                mean_exact = mean_of_anomaly(x, e)
            if not math.isfinite(float(mean_exact)):
                continue
            value, cond = checked(mean_of_anomaly, (x, e), worst, "conics: anomaly to mean", held)
            rows.append([cls, "anomaly_to_mean", tables.fmt_in(e), tables.fmt_in(x),
                         tables.fmt_out(value), tables.fmt_out(cond)])
            m = float(mean_exact)
            value, cond = checked(anomaly_of_mean, (m, e), worst, "conics: Kepler's equation", held)
            with mp.workdps(DPS):
                residual = abs(mean_of_anomaly(value, e) - m)
            worst("conics: Kepler residual", residual / max(abs(m), mp.mpf(1e-300)), mp.mpf("1e-40"))
            rows.append([cls, "mean_to_anomaly", tables.fmt_in(e), tables.fmt_in(m),
                         tables.fmt_out(value), tables.fmt_out(cond)])
    # Kepler's equation far out on hyperbolas, mean anomalies up to 1e12,
    # and ellipses' mean anomalies of several turns.
    for e in (1 + 1e-12, 1 + 1e-6, 1.5, 10.0, 1e4):
        for m in (1e3, 1e6, 1e9, 1e12):
            value, cond = checked(anomaly_of_mean, (m, e), worst, "conics: Kepler's equation")
            rows.append(["far_out", "mean_to_anomaly", tables.fmt_in(e), tables.fmt_in(m),
                         tables.fmt_out(value), tables.fmt_out(cond)])
    for e in (0.3, 1 - 1e-9):
        for m in (7.0, -20.5, 100.25):
            value, cond = checked(anomaly_of_mean, (m, e), worst, "conics: Kepler's equation")
            rows.append(["turns", "mean_to_anomaly", tables.fmt_in(e), tables.fmt_in(m),
                         tables.fmt_out(value), tables.fmt_out(cond)])
    return rows


# ------------------------------------------------- time from periapsis

def time_from_periapsis(rx, ry, rz, vx, vy, vz, mu):
    """The signed time from the nearest periapsis of a state (exact
    arithmetic on the doubles), by the elliptic, parabolic or hyperbolic
    Kepler equation."""
    rv, vv, mu = vec((rx, ry, rz)), vec((vx, vy, vz)), mp.mpf(mu)
    r = norm(rv)
    sigma = dot(rv, vv)
    alpha = 2 / r - dot(vv, vv) / mu
    h2 = dot(cross(rv, vv), cross(rv, vv))
    p = h2 / mu
    if alpha == 0:
        d = sigma / mp.sqrt(mu * p)
        return mp.sqrt(p ** 3 / mu) / 2 * (d + d ** 3 / 3)
    e = mp.sqrt(1 - p * alpha)
    if alpha > 0:
        a = 1 / alpha
        E = mp.atan2(sigma / mp.sqrt(mu * a), 1 - r / a)
        return (E - e * mp.sin(E)) * mp.sqrt(a ** 3 / mu)
    a = -1 / alpha
    F = mp.asinh(sigma / (e * mp.sqrt(mu * a)))
    return (e * mp.sinh(F) - F) * mp.sqrt(a ** 3 / mu)


def drawn_state(rng, e, nu, rp, mu):
    i = rng.uniform(0.0, math.pi)
    lan = rng.uniform(0.0, 2 * math.pi)
    w = rng.uniform(0.0, 2 * math.pi)
    with mp.workdps(DPS):
        r, v = el.state_from_periapsis(rp, e, mp.mpf(i), mp.mpf(lan), mp.mpf(w), mp.mpf(nu), mu)
    return tuple(float(x) for x in r) + tuple(float(x) for x in v)


# The flyby of the guide: 500,000 km out, inbound at 5 km/s, periapsis
# 7,000 km, as the docs write it.
FLYBY_STATE = (500000.0, 0.0, 0.0, -4.99730836330975, 0.1640400012022336, 0.0)


def time_rows(rng, worst):
    rows = []

    def add(cls, s, mu):
        fn = lambda *x: time_from_periapsis(*x, mu)
        with mp.workdps(DPS):
            value, cond = conditioning(fn, s)
        with mp.workdps(CHECK_DPS):
            again = fn(*s)
        worst("conics: time from periapsis", abs(again - value) / max(abs(again), mp.mpf(1e-300)),
              mp.mpf("1e-40"))
        rows.append([cls] + [tables.fmt_in(x) for x in s] + [tables.fmt_in(mu), tables.fmt_out(value),
                                                              tables.fmt_out(cond)])

    add("flyby", FLYBY_STATE, MU_KM)
    for e in ECCENTRICITIES:
        if e == 0.0 or e == 1.0:
            continue
        for cls, nu in true_anomalies(rng, e):
            # At periapsis the time is 0; next to an ellipse's apoapsis it
            # changes sign with a change of the last place.
            if cls == "periapsis" or (cls == "far_out" and e < 1):
                continue
            mu, rp = (MU_KM, rng.uniform(6600.0, 42000.0)) if rng.random() < 0.5 else (1.0, rng.uniform(0.8, 1.5))
            add(cls, drawn_state(rng, e, nu, rp, mu), mu)
    # States of exact parabolas: v^2 = 2 mu / r in doubles.
    for s in ((2.0, 0.0, 0.0, 0.0, 1.0, 0.0), (4.0, 0.0, 0.0, -0.5, 0.5, 0.0),
              (16.0, 0.0, 0.0, 0.25, 0.25, 0.0), (0.0, 64.0, 0.0, -0.125, -0.125, 0.0)):
        add("parabola", s, 1.0)
    return rows


# ----------------------------------------------------- elements to state

def state_of_elements(size, e, i, lan, w, position, value, mu):
    """The state of the conic (size is a, or p for e = 1) at the position
    given: mean (M, B or N), true (nu) or time (from periapsis)."""
    size, e, mu = mp.mpf(size), mp.mpf(e), mp.mpf(mu)
    k = kind(e)
    p = size if k == "parabola" else size * (1 - e) * (1 + e)
    if position == "true":
        nu = mp.mpf(value)
    else:
        if position == "mean":
            m = mp.mpf(value)
        elif k == "parabola":
            m = 2 * mp.sqrt(mu / p ** 3) * value
        else:
            m = mp.sqrt(mu / abs(size) ** 3) * value
        nu = true_of_anomaly(anomaly_of_mean(m, e), e)
    pv, qv = el.perifocal_basis_rad(i, lan, w)
    c, s = mp.cos(nu), mp.sin(nu)
    r = p / (1 + e * c)
    kv = mp.sqrt(mu / p)
    return lincomb(r * c, pv, r * s, qv) + lincomb(-kv * s, pv, kv * (e + c), qv)


def state_rows(rng, worst):
    rows = []

    def add(cls, size, e, i, lan, w, position, value, mu):
        inputs = (size, e, i, lan, w, value, mu)
        fn = lambda size, e, i, lan, w, value, mu: state_of_elements(size, e, i, lan, w, position, value, mu)
        held = (1, 6) if e == 1.0 else (6,)
        with mp.workdps(DPS):
            base, cond = conditioning(fn, inputs, held, state_gap)
        with mp.workdps(CHECK_DPS):
            again = fn(*inputs)
        worst("conics: elements to state", state_gap(again, base), mp.mpf("1e-40"))
        rows.append([cls, position] + [tables.fmt_in(x) for x in (size, e, i, lan, w, value, mu)]
                    + [tables.fmt_out(x) for x in base] + [tables.fmt_out(cond)])

    # The flyby's elements as twobody elements prints them (radians here),
    # at periapsis and a day after it.
    flyby = (-17030.132613376732, 1.411036141580112, 0.0, 0.0, float(mp.radians(mp.mpf("133.21809416811084"))))
    add("flyby", *flyby, "time", 0.0, MU_KM)
    add("flyby", *flyby, "time", 86400.0, MU_KM)
    for e in ECCENTRICITIES:
        for _ in range(2):
            mu, rp = (MU_KM, rng.uniform(6600.0, 42000.0)) if rng.random() < 0.5 else (1.0, rng.uniform(0.8, 1.5))
            size = 2 * rp if e == 1.0 else rp / (1 - e)
            i, lan, w = rng.uniform(0.0, math.pi), rng.uniform(0.0, 2 * math.pi), rng.uniform(0.0, 2 * math.pi)
            for cls, nu in true_anomalies(rng, e)[1::3]:
                with mp.workdps(DPS):
                    x = anomaly_of_true(nu, e)
                    m = mean_of_anomaly(x, e)
                    if kind(e) == "parabola":
                        n = 2 * mp.sqrt(mu / mp.mpf(size) ** 3)
                    else:
                        n = mp.sqrt(mu / abs(mp.mpf(size)) ** 3)
                    t = m / n
                if not (math.isfinite(float(m)) and math.isfinite(float(t))):
                    continue
                add(cls, size, e, i, lan, w, "true", nu, mu)
                add(cls, size, e, i, lan, w, "mean", float(m), mu)
                add(cls, size, e, i, lan, w, "time", float(t), mu)
    return rows


# ------------------------------------------------------------------ tables

def write_tables(out, worst):
    rng = random.Random(20261225)
    anomalies = anomaly_rows(rng, worst)
    tables.write_table(os.path.join(out, "conic_anomalies.tsv"),
                       ["class", "kind", "e", "x", "result", "cond"], anomalies)
    times = time_rows(rng, worst)
    tables.write_table(os.path.join(out, "conic_times.tsv"),
                       ["class", "rx", "ry", "rz", "vx", "vy", "vz", "mu", "t", "cond_t"], times)
    states = state_rows(rng, worst)
    tables.write_table(os.path.join(out, "conic_elements_to_state.tsv"),
                       ["class", "position", "size", "e", "i", "lan", "w", "value", "mu",
                        "rx", "ry", "rz", "vx", "vy", "vz", "cond"], states)
    return {"conic_anomalies": len(anomalies), "conic_times": len(times),
            "conic_elements_to_state": len(states)}
