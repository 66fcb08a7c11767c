"""Reference flights whose distance changes by a large ratio, and flights of
thousands of revolutions, very eccentric ellipses from far out and the
near-parabolic flights of the benchmarks' conic mix once refused.

Flyby families (propagation_flybys.tsv): hyperbolic, near-parabolic and
very eccentric flights that leave a periapsis for far out, come in from far
out to near one, or pass one from far to far, in both directions of time.
Revolution flights (propagation_revolutions.tsv): ellipses flown for 1e3 to
1e5 periods.

Each start is a state on a conic drawn from its periapsis distance,
eccentricity, orientation and true anomaly, rounded to doubles; each time of
flight is the time between two true anomalies (from the elliptic or
hyperbolic Kepler equation), rounded to a double. The reference is then the
flight of those doubles, propagated by universal.propagate at a working
precision raised with the square of the distance ratio (the cancellation of
a flight from far out is about that), and checked at 30 digits more, by
conservation and by the flight back.
"""

import math
import os
import random

from mpmath import mp

import elements as el
import tables
import universal
from vec import vec, dot, cross, norm, rel_diff

MU_KM = 398600.4418
MU_CANON = 1.0
BASE_DPS = 50
CHECK_EXTRA_DPS = 30
TOL = mp.mpf("1e-40")

DEG = math.pi / 180


def log_uniform(rng, lo, hi):
    return 10 ** rng.uniform(math.log10(lo), math.log10(hi))


def working_dps(ratio):
    """Digits that leave 50 after a cancellation of ratio squared."""
    return BASE_DPS + 2 * max(0, int(math.ceil(math.log10(ratio))))


def random_angles(rng):
    return (rng.uniform(1.0, 179.0) * DEG, rng.uniform(0.0, 360.0) * DEG,
            rng.uniform(0.0, 360.0) * DEG)


def time_from_periapsis(rp, e, nu, mu):
    """Time from periapsis to true anomaly nu (radians), at the precision in force."""
    rp, e, nu, mu = mp.mpf(rp), mp.mpf(e), mp.mpf(nu), mp.mpf(mu)
    half = mp.tan(nu / 2)
    if e < 1:
        a = rp / (1 - e)
        ea = 2 * mp.atan(mp.sqrt((1 - e) / (1 + e)) * half)
        return (ea - e * mp.sin(ea)) * mp.sqrt(a ** 3 / mu)
    a = rp / (e - 1)
    fa = 2 * mp.atanh(mp.sqrt((e - 1) / (e + 1)) * half)
    return (e * mp.sinh(fa) - fa) * mp.sqrt(a ** 3 / mu)


def anomaly_at_distance(rp, e, distance, branch):
    """True anomaly (radians) at distance on the outgoing (+1) or incoming (-1) branch."""
    c = (rp * (1 + e) / distance - 1) / e
    return branch * math.acos(max(-1.0, min(1.0, c)))


def flight(rng, rp, e, mu, nu0, nu1):
    """The doubles of a start at nu0 and of the time of flight to nu1."""
    with mp.workdps(BASE_DPS + 20):
        i, lan, w = random_angles(rng)
        r0, v0 = el.state_from_periapsis(rp, e, mp.mpf(i), mp.mpf(lan), mp.mpf(w), mp.mpf(nu0), mu)
        t = time_from_periapsis(rp, e, nu1, mu) - time_from_periapsis(rp, e, nu0, mu)
        return tuple(float(x) for x in r0), tuple(float(x) for x in v0), mu, float(t)


def periapsis_flight(rng, rp, e, mu, nu1):
    """A start exactly at periapsis (position along x, velocity along y) and the time to nu1."""
    with mp.workdps(BASE_DPS + 20):
        vp = mp.sqrt(mu * (1 + mp.mpf(e)) / rp)
        t = time_from_periapsis(rp, e, nu1, mu)
        return (float(rp), 0.0, 0.0), (0.0, float(vp), 0.0), mu, float(t)


def pick_units(rng):
    if rng.random() < 0.5:
        return MU_KM, rng.uniform(6600.0, 42000.0)
    return MU_CANON, rng.uniform(0.8, 1.5)


def hyperbolic_e(rng):
    return 1.0 + log_uniform(rng, 1e-2, 4.0)


# --------------------------------------------------------------- the families

def outbound(rng):
    """From at or near periapsis out to 10..1e6 periapsis distances."""
    mu, rp = pick_units(rng)
    e = hyperbolic_e(rng) if rng.random() < 0.8 else 1.0 + log_uniform(rng, 1e-8, 1e-2)
    s = 1 if rng.random() < 0.5 else -1
    nu1 = anomaly_at_distance(rp, e, rp * 10 ** rng.uniform(1.0, 6.0), s)
    if rng.random() < 0.25:
        return periapsis_flight(rng, rp, e, mu, nu1)
    return flight(rng, rp, e, mu, s * rng.uniform(-5.0, 15.0) * DEG, nu1)


def inbound(rng):
    """From 10..1e6 periapsis distances in to within 10 of periapsis."""
    mu, rp = pick_units(rng)
    e = hyperbolic_e(rng) if rng.random() < 0.8 else 1.0 + log_uniform(rng, 1e-8, 1e-2)
    s = 1 if rng.random() < 0.5 else -1
    nu0 = anomaly_at_distance(rp, e, rp * 10 ** rng.uniform(1.0, 6.0), -s)
    nu1 = anomaly_at_distance(rp, e, rp * 10 ** rng.uniform(0.0, 1.0), -s)
    return flight(rng, rp, e, mu, nu0, nu1)


def through(rng, rp, e, mu, r_in, r_out):
    """From r_in on one branch past periapsis to r_out on the other, either way in time."""
    s = 1 if rng.random() < 0.5 else -1
    nu0 = anomaly_at_distance(rp, e, r_in, -s)
    nu1 = anomaly_at_distance(rp, e, r_out, s)
    return flight(rng, rp, e, mu, nu0, nu1)


def through_planetary(rng):
    """Planetary flybys: periapsis 6500..1e5 km, v-infinity 0.5..15 km/s, ends at 1e5..1e6 km."""
    rp = log_uniform(rng, 6500.0, 1e5)
    v_inf = log_uniform(rng, 0.5, 15.0)
    e = 1.0 + rp * v_inf * v_inf / MU_KM
    lo = max(1e5, 2.0 * rp)
    return through(rng, rp, e, MU_KM, log_uniform(rng, lo, 1e6), log_uniform(rng, lo, 1e6))


def through_canonical(rng):
    """Canonical units: periapsis 0.8..1.5, ends at 10..1e5 periapsis distances."""
    rp = rng.uniform(0.8, 1.5)
    e = hyperbolic_e(rng)
    return through(rng, rp, e, MU_CANON, rp * 10 ** rng.uniform(1.0, 5.0), rp * 10 ** rng.uniform(1.0, 5.0))


def near_collision(rng):
    """Periapsis 1e-3..1 of the unit, passed from ends at 1..100 units (or 1e3..1e6 km)."""
    rp = log_uniform(rng, 1e-3, 1.0)
    if rng.random() < 0.5:
        mu, lo, hi = MU_CANON, 1.0, 100.0
        e = hyperbolic_e(rng)
    else:
        mu, lo, hi = MU_KM, 1e3, 1e6
        v_inf = log_uniform(rng, 1.0, 50.0)
        e = 1.0 + rp * v_inf * v_inf / MU_KM
    return through(rng, rp, e, mu, log_uniform(rng, lo, hi), log_uniform(rng, lo, hi))


def near_parabolic(rng):
    """|1 - e| from 1e-8 to 1e-3, ellipses and hyperbolas, passed from far to far."""
    mu, rp = pick_units(rng)
    d = log_uniform(rng, 1e-8, 1e-3)
    e = 1.0 - d if rng.random() < 0.5 else 1.0 + d
    far = rp * 1e4
    if e < 1.0:
        far = min(far, 0.5 * rp * (1.0 + e) / (1.0 - e))
    return through(rng, rp, e, mu, log_uniform(rng, 10.0 * rp, far), log_uniform(rng, 10.0 * rp, far))


def eccentric_ellipse(rng):
    """1 - e from 1e-4 to 1e-2, passed from far out to far out."""
    mu, rp = pick_units(rng)
    e = 1.0 - log_uniform(rng, 1e-4, 1e-2)
    far = 0.9 * rp * (1.0 + e) / (1.0 - e)
    return through(rng, rp, e, mu, log_uniform(rng, 10.0 * rp, far), log_uniform(rng, 10.0 * rp, far))


def below_threshold(rng):
    """Heading in from short of the distances beyond which a flight is flown
    from periapsis (10..64 periapsis distances on an ellipse of 1 - e from
    1e-3 to 0.3, 2..6 on a hyperbola of e - 1 from 1e-2 to 4) to within 3
    periapsis distances, or through periapsis to as far on the other side."""
    mu, rp = pick_units(rng)
    elliptic = rng.random() < 0.5
    if elliptic:
        e = 1.0 - log_uniform(rng, 1e-3, 0.3)
        r_in = log_uniform(rng, 10.0, min(64.0, 0.9 * (1.0 + e) / (1.0 - e))) * rp
    else:
        e = hyperbolic_e(rng)
        r_in = log_uniform(rng, 2.0, 6.0) * rp
    s = 1 if rng.random() < 0.5 else -1
    nu0 = anomaly_at_distance(rp, e, r_in, -s)
    if rng.random() < 0.5:
        nu1 = anomaly_at_distance(rp, e, rp * rng.uniform(1.0, 3.0), -s)
    else:
        nu1 = anomaly_at_distance(rp, e, r_in * rng.uniform(0.5, 1.0), s)
    return flight(rng, rp, e, mu, nu0, nu1)


def falling_in(rng):
    """Near-parabolic ellipses (1 - e from 1e-9 to 1e-5) heading in from
    30..63 periapsis distances, short of those beyond which a flight is
    flown from periapsis, to 1..1.3 periapsis distances: the terms of the
    time equation cancel, and the end's speed turns the rounding of their
    sum into most of the error."""
    mu, rp = pick_units(rng)
    e = 1.0 - log_uniform(rng, 1e-9, 1e-5)
    s = 1 if rng.random() < 0.5 else -1
    nu0 = anomaly_at_distance(rp, e, rp * rng.uniform(30.0, 63.0), -s)
    nu1 = anomaly_at_distance(rp, e, rp * rng.uniform(1.0, 1.3), -s)
    return flight(rng, rp, e, mu, nu0, nu1)


def anomaly_at_far_distance(rp, e, distance, branch):
    """True anomaly (radians, a 70-digit mpf) at distance on the outgoing
    (+1) or incoming (-1) branch of the hyperbola (rp, e), from its
    hyperbolic anomaly: far out, the double that anomaly_at_distance gives
    cannot tell 1e12 periapsis distances from 1e15."""
    with mp.workdps(BASE_DPS + 20):
        e = mp.mpf(e)
        f = mp.acosh((1 + mp.mpf(distance) / rp * (e - 1)) / e)
        return branch * 2 * mp.atan(mp.sqrt((e + 1) / (e - 1)) * mp.tanh(f / 2))


def very_far(rng):
    """Hyperbolas started 1e12..1e15 periapsis distances out (a hyperbolic
    anomaly of about 28 to 36), heading in or out, flown to within a factor
    of 5 of that distance on their branch: the solve, from periapsis or from
    the start, sweeps an x of about 30, and a unit in the last place of its
    psi moves the time by some 30 of the time's own."""
    mu, rp = pick_units(rng)
    e = hyperbolic_e(rng)
    s = 1 if rng.random() < 0.5 else -1
    r0 = rp * 10 ** rng.uniform(12.0, 15.0)
    if rng.random() < 0.5:
        nu0 = anomaly_at_far_distance(rp, e, r0, -s)
        nu1 = anomaly_at_far_distance(rp, e, r0 * rng.uniform(0.2, 1.0), -s)
    else:
        nu0 = anomaly_at_far_distance(rp, e, r0, s)
        nu1 = anomaly_at_far_distance(rp, e, r0 * rng.uniform(1.0, 5.0), s)
    return flight(rng, rp, e, mu, nu0, nu1)


def very_far_outbound(rng):
    """From at or within a few degrees of periapsis out to 1e12..1e15
    periapsis distances, either way in time."""
    mu, rp = pick_units(rng)
    e = hyperbolic_e(rng)
    s = 1 if rng.random() < 0.5 else -1
    nu1 = anomaly_at_far_distance(rp, e, rp * 10 ** rng.uniform(12.0, 15.0), s)
    return flight(rng, rp, e, mu, s * rng.uniform(-5.0, 15.0) * DEG, nu1)


def inbound_short(rng):
    """Heading in from 1e3..1e8 periapsis distances by a short flight, to
    0.3..0.999 of that distance: flown from periapsis, out to an x of 3 to
    19."""
    mu, rp = pick_units(rng)
    e = hyperbolic_e(rng)
    s = 1 if rng.random() < 0.5 else -1
    r0 = rp * 10 ** rng.uniform(3.0, 8.0)
    nu0 = anomaly_at_far_distance(rp, e, r0, -s)
    nu1 = anomaly_at_far_distance(rp, e, r0 * rng.uniform(0.3, 0.999), -s)
    return flight(rng, rp, e, mu, nu0, nu1)


FLYBY_FAMILIES = [
    # name, drawing function, count, digits beyond the working precision
    # (a start or end 1e12 or more periapsis distances out cancels more
    # than the flight's own ratio)
    ("outbound", outbound, 50, 0),
    ("inbound", inbound, 50, 0),
    ("through_planetary", through_planetary, 60, 0),
    ("through_canonical", through_canonical, 60, 0),
    ("near_collision", near_collision, 40, 0),
    ("near_parabolic", near_parabolic, 50, 0),
    ("eccentric_ellipse", eccentric_ellipse, 25, 0),
    ("below_threshold", below_threshold, 60, 0),
    ("falling_in", falling_in, 40, 0),
    ("very_far", very_far, 60, 30),
    ("very_far_outbound", very_far_outbound, 40, 30),
    ("inbound_short", inbound_short, 60, 30),
]


# ----------------------------------------------------- reference and checks

def distance_ratio(r0, v0, mu, t):
    """Largest over smallest distance of the flight (the periapsis counts when
    passed), and the eccentricity."""
    with mp.workdps(BASE_DPS):
        r0v, v0v, m = vec(r0), vec(v0), mp.mpf(mu)
        r1v, v1, _ = universal.propagate(r0v, v0v, m, t)
        a0, a1 = norm(r0v), norm(r1v)
        h = norm(cross(r0v, v0v))
        e = norm(el.eccentricity_vector(r0v, v0v, m))
        rp = h * h / m / (1 + e)
        sigma0 = dot(r0v, v0v) * t
        sigma1 = dot(r1v, v1) * t
        nearest = rp if (sigma0 < 0 and sigma1 >= 0) else min(a0, a1)
        return float(max(a0, a1) / nearest), e


def reference(r0, v0, mu, t, dps, record):
    """The state at t and the eccentricity, with the self-checks."""
    with mp.workdps(dps):
        r0v, v0v, m = vec(r0), vec(v0), mp.mpf(mu)
        r1, v1, info = universal.propagate(r0v, v0v, m, t)
        universal.record_self_checks(r0v, v0v, m, t, r1, v1, info, record, "flyby")
    with mp.workdps(dps + CHECK_EXTRA_DPS):
        r8, v8, _ = universal.propagate(r0, v0, mu, t)
        record("flyby working vs 30 more digits (rel)", max(rel_diff(r1, r8), rel_diff(v1, v8)))
    return r1, v1


def table_rows(cases, record, extra_columns, more_dps=0):
    """The rows of cases, worked at working_dps(ratio) and more_dps digits
    more (for flights whose own amplification is large), or the case's own
    more digits where it gives them (a seventh field)."""
    rows = []
    for name, r0, v0, mu, t, extra, *own_more_dps in cases:
        ratio, e = distance_ratio(r0, v0, mu, t)
        dps = working_dps(ratio) + (own_more_dps[0] if own_more_dps else more_dps)
        r1, v1 = reference(r0, v0, mu, t, dps, record)
        sens = universal.one_ulp_sensitivity(r0, v0, mu, t, dps)
        values = {"ratio": ratio, "e": e, "sensitivity": sens}
        values.update(extra)
        rows.append([name] + [tables.fmt_in(x) for x in r0 + v0 + (mu, t)]
                    + [tables.fmt_out(x) for x in r1 + v1]
                    + [tables.fmt_out(values[c]) for c in extra_columns])
    return rows


STATE_COLUMNS = ["class", "rx", "ry", "rz", "vx", "vy", "vz", "mu", "t",
                 "px", "py", "pz", "qx", "qy", "qz"]
FLYBY_EXTRA = ["e", "ratio", "sensitivity"]
REVOLUTION_EXTRA = ["revolutions", "e", "sensitivity"]


def table_flybys(out, record):
    rng = random.Random(20261222)
    cases, counts = [], {}
    for name, draw, count, more_dps in FLYBY_FAMILIES:
        for _ in range(count):
            r0, v0, mu, t = draw(rng)
            cases.append((name, r0, v0, mu, t, {}, more_dps))
            counts[name] = counts.get(name, 0) + 1
    rows = table_rows(cases, record, FLYBY_EXTRA)
    tables.write_table(os.path.join(out, "propagation_flybys.tsv"), STATE_COLUMNS + FLYBY_EXTRA, rows)
    return counts


def revolution_case(rng):
    """An ellipse flown for 1e3..1e5 periods, either way in time; two in five
    just short of a power of two."""
    mu, rp = pick_units(rng)
    u = rng.random()
    if u < 0.3:
        e = log_uniform(rng, 1e-6, 0.1)
    elif u < 0.8:
        e = rng.uniform(0.1, 0.7)
    else:
        e = rng.uniform(0.7, 0.95)
    revolutions = log_uniform(rng, 1e3, 1e5)
    if rng.random() < 0.4:
        # Just short of a power of two: the doublings of the series then
        # pass close to whole turns again and again.
        revolutions = 2.0 ** rng.randint(10, 16) - rng.uniform(0.0, 0.5)
    s = 1 if rng.random() < 0.5 else -1
    with mp.workdps(BASE_DPS + 20):
        i, lan, w = random_angles(rng)
        nu0 = rng.uniform(0.0, 360.0) * DEG
        r0, v0 = el.state_from_periapsis(rp, e, mp.mpf(i), mp.mpf(lan), mp.mpf(w), mp.mpf(nu0), mu)
        r0, v0 = tuple(float(x) for x in r0), tuple(float(x) for x in v0)
        rv, vv, m = vec(r0), vec(v0), mp.mpf(mu)
        a = 1 / (2 / norm(rv) - dot(vv, vv) / m)
        period = 2 * mp.pi * mp.sqrt(a ** 3 / m)
        t = float(s * revolutions * period)
        e_state = norm(el.eccentricity_vector(rv, vv, m))
        return r0, v0, mu, t, {"revolutions": abs(mp.mpf(t)) / period, "e": e_state}


def table_revolutions(out, record):
    rng = random.Random(20261223)
    cases = []
    for _ in range(60):
        r0, v0, mu, t, extra = revolution_case(rng)
        cases.append(("revolutions", r0, v0, mu, t, extra))
    rows = table_rows(cases, record, REVOLUTION_EXTRA)
    tables.write_table(os.path.join(out, "propagation_revolutions.tsv"),
                       STATE_COLUMNS + REVOLUTION_EXTRA, rows)
    return {"revolutions": len(rows)}


# ------------------------------------------- very eccentric ellipses from far

FAR_ELLIPSE_EXTRA = ["revolutions", "e", "sensitivity"]


def elliptic_period(rp, e, mu):
    return 2 * mp.pi * mp.sqrt((mp.mpf(rp) / (1 - mp.mpf(e))) ** 3 / mu)


def far_ellipse_flight(rng, r0, v0, mu, rp, e, nu0, s):
    """The doubles of the flight from (r0, v0), at true anomaly nu0 of the
    ellipse (rp, e), for n whole periods (n the whole part of 0.1..1000) and
    on to an end near periapsis (1..10 periapsis distances) or far out
    (100 periapsis distances to apoapsis), on either branch, in the
    direction s of time."""
    revolutions = log_uniform(rng, 0.1, 1000.0)
    ra = rp * (1.0 + e) / (1.0 - e)
    if rng.random() < 0.5:
        distance = rp * 10 ** rng.uniform(0.0, 1.0)
    else:
        distance = log_uniform(rng, 100.0 * rp, ra)
    nu1 = anomaly_at_distance(rp, e, distance, 1 if rng.random() < 0.5 else -1)
    with mp.workdps(BASE_DPS + 30):
        period = elliptic_period(rp, e, mu)
        start = period / 2 if abs(nu0) == math.pi else time_from_periapsis(rp, e, nu0, mu)
        leg = (time_from_periapsis(rp, e, nu1, mu) - start) % period
        if s < 0:
            leg -= period
        t = float(s * int(revolutions) * period + leg)
        rv, vv = vec(r0), vec(v0)
        a = 1 / (2 / norm(rv) - dot(vv, vv) / mu)
        extra = {"revolutions": abs(mp.mpf(t)) / (2 * mp.pi * mp.sqrt(a ** 3 / mu)),
                 "e": norm(el.eccentricity_vector(rv, vv, mp.mpf(mu)))}
    return r0, v0, mu, t, extra


def apoapsis_state(rp, e, mu, s):
    """The start at apoapsis on the axes: r = (-ra, 0, 0), v = (0, -s va, 0)."""
    with mp.workdps(BASE_DPS + 20):
        e = mp.mpf(e)
        ra = mp.mpf(rp) * (1 + e) / (1 - e)
        va = (1 - e) * mp.sqrt(mu / (mp.mpf(rp) * (1 + e)))  # h / ra, h^2 = mu rp (1 + e)
        return (-float(ra), 0.0, 0.0), (0.0, -s * float(va), 0.0)


def short_far_flight(rng, r0, v0, mu, s):
    """The doubles of the flight from (r0, v0), at or next to apoapsis, for
    1e-9 to 0.4 of a period in the direction s of time: it passes no
    periapsis and ends far out."""
    fraction = log_uniform(rng, 1e-9, 0.4)
    with mp.workdps(BASE_DPS + 30):
        rv, vv = vec(r0), vec(v0)
        a = 1 / (2 / norm(rv) - dot(vv, vv) / mu)
        period = 2 * mp.pi * mp.sqrt(a ** 3 / mu)
        t = float(s * fraction * period)
        extra = {"revolutions": abs(mp.mpf(t)) / period, "e": norm(el.eccentricity_vector(rv, vv, mp.mpf(mu)))}
    return r0, v0, mu, t, extra


def far_ellipse(rng, where):
    """1 - e from 1e-12 to 1e-3, started at apoapsis (on the axes), next to
    it (1e-12..1e-2 rad) or anywhere beyond 100 periapsis distances; or, for
    the flights that stay far out, at or next to apoapsis and flown for less
    than half a turn."""
    mu, rp = pick_units(rng)
    e = 1.0 - log_uniform(rng, 1e-12, 1e-3)
    s = 1 if rng.random() < 0.5 else -1
    if where == "stays_far_out":
        if rng.random() < 0.5:
            r0, v0 = apoapsis_state(rp, e, mu, 1 if rng.random() < 0.5 else -1)
            return short_far_flight(rng, r0, v0, mu, s)
        nu0 = math.pi - log_uniform(rng, 1e-12, 1e-2) * (1 if rng.random() < 0.5 else -1)
        with mp.workdps(BASE_DPS + 20):
            i, lan, w = random_angles(rng)
            r0, v0 = el.state_from_periapsis(rp, e, mp.mpf(i), mp.mpf(lan), mp.mpf(w), mp.mpf(nu0), mu)
            r0, v0 = tuple(float(x) for x in r0), tuple(float(x) for x in v0)
        return short_far_flight(rng, r0, v0, mu, s)
    if where == "at_apoapsis":
        r0, v0 = apoapsis_state(rp, e, mu, 1 if rng.random() < 0.5 else -1)
        return far_ellipse_flight(rng, r0, v0, mu, rp, e, math.pi, s)
    if where == "near_apoapsis":
        nu0 = math.pi - log_uniform(rng, 1e-12, 1e-2) * (1 if rng.random() < 0.5 else -1)
    else:
        ra = rp * (1.0 + e) / (1.0 - e)
        nu0 = anomaly_at_distance(rp, e, log_uniform(rng, 100.0 * rp, ra), 1 if rng.random() < 0.5 else -1)
    with mp.workdps(BASE_DPS + 20):
        i, lan, w = random_angles(rng)
        r0, v0 = el.state_from_periapsis(rp, e, mp.mpf(i), mp.mpf(lan), mp.mpf(w), mp.mpf(nu0), mu)
        r0, v0 = tuple(float(x) for x in r0), tuple(float(x) for x in v0)
    return far_ellipse_flight(rng, r0, v0, mu, rp, e, nu0, s)


def flights_from_apoapsis(one_minus_e, periods):
    """Periapsis 7000 km, each 1 - e of one_minus_e, started at apoapsis and
    flown for each number of periods (decimal strings)."""
    for d in one_minus_e:
        r0, v0 = apoapsis_state(7000.0, 1.0 - d, MU_KM, 1)
        with mp.workdps(BASE_DPS + 20):
            rv, vv = vec(r0), vec(v0)
            a = 1 / (2 / norm(rv) - dot(vv, vv) / MU_KM)
            period = 2 * mp.pi * mp.sqrt(a ** 3 / MU_KM)
            e = norm(el.eccentricity_vector(rv, vv, mp.mpf(MU_KM)))
            for n in periods:
                t = float(mp.mpf(n) * period)
                yield r0, v0, MU_KM, t, {"revolutions": abs(mp.mpf(t)) / period, "e": e}


def example_flights():
    """1 - e of 1e-4 to 1e-10, flown for 1.02, 3.3 and 40.25 periods."""
    return flights_from_apoapsis((1e-4, 1e-6, 1e-8, 1e-10), ("1.02", "3.3", "40.25"))


def half_turns_to_periapsis():
    """1 - e of 1e-4 to 1e-7, flown for 0.5, 1.5 and 2.5 periods: each ends
    at periapsis, to within the rounding of the time."""
    return flights_from_apoapsis((1e-4, 1e-5, 1e-6, 1e-7), ("0.5", "1.5", "2.5"))


FAR_ELLIPSE_FAMILIES = [("at_apoapsis", 40), ("near_apoapsis", 40), ("far_out", 60), ("stays_far_out", 40)]


def table_far_ellipses(out, record):
    rng = random.Random(20261225)
    cases = [("example", r0, v0, mu, t, extra) for r0, v0, mu, t, extra in example_flights()]
    counts = {"example": len(cases)}
    for name, count in FAR_ELLIPSE_FAMILIES:
        for _ in range(count):
            r0, v0, mu, t, extra = far_ellipse(rng, name)
            cases.append((name, r0, v0, mu, t, extra))
        counts[name] = count
    ends = [("to_periapsis", r0, v0, mu, t, extra) for r0, v0, mu, t, extra in half_turns_to_periapsis()]
    cases += ends
    counts["to_periapsis"] = len(ends)
    # A flight of hundreds of turns that ends near periapsis amplifies
    # rounding by up to 1e20: 30 digits more keep the flight back within
    # the self-check.
    rows = table_rows(cases, record, FAR_ELLIPSE_EXTRA, more_dps=30)
    tables.write_table(os.path.join(out, "propagation_far_ellipses.tsv"),
                       STATE_COLUMNS + FAR_ELLIPSE_EXTRA, rows)
    return counts


# Near-parabolic ellipses (alpha r0 of 3e-8 to 5e-7) flown for 1.8e14 to
# 4.9e16 s, about one to three turns far out: problems 27607, 29999,
# 39036, 52883 and 56970 of the benchmarks' seeded conic mix
# (bench/cases.h, conic_mix), once refused as too inaccurate although
# within their conditioning. The class is the index; 29999 is the one
# whose bound of alpha's rounding alone leaves it beyond the accuracy
# limit, given out by the rounding that alpha's set-up made.
CONIC_MIX_NEAR_PARABOLIC = [
    ("index_27607", (-88114.957944782873, 13691.218479548395, 23866.53687975269),
     (2.1312394078402912, -1.2401414715483241, 1.5987207178626979), 48802175482468592.0),
    ("index_29999", (-28181.886358906231, 16722.432832820188, -8384.0899923427678),
     (2.6040473332391554, 1.3220353119288175, -3.8780578509804626), -183146084925447.12),
    ("index_39036", (-35728.854760101298, 7571.2423534680747, -83871.827071688822),
     (0.98091504113962014, 2.4695156988083045, 1.2860407422981963), 10514475467181820.0),
    ("index_52883", (-1209.7599736888626, -4364.1521058796397, -7965.9220198273661),
     (-7.2619705886073058, 4.7496202589673953, -3.4212030803068965), -2657018298769941.5),
    ("index_56970", (3804.5690030021701, 15507.469429129349, 578.87126506267225),
     (1.0331667706046788, 6.9862503649227472, 0.13792374562777229), -8854035221794743.0),
]


def table_conic_mix_near_parabolic(out, record):
    cases = []
    for name, r0, v0, t in CONIC_MIX_NEAR_PARABOLIC:
        with mp.workdps(BASE_DPS + 30):
            rv, vv = vec(r0), vec(v0)
            a = 1 / (2 / norm(rv) - dot(vv, vv) / MU_KM)
            period = 2 * mp.pi * mp.sqrt(a ** 3 / MU_KM)
            extra = {"revolutions": abs(mp.mpf(t)) / period,
                     "e": norm(el.eccentricity_vector(rv, vv, mp.mpf(MU_KM)))}
        cases.append((name, r0, v0, MU_KM, t, extra))
    rows = table_rows(cases, record, REVOLUTION_EXTRA, more_dps=30)
    tables.write_table(os.path.join(out, "propagation_conic_mix_near_parabolic.tsv"),
                       STATE_COLUMNS + REVOLUTION_EXTRA, rows)
    return {"conic_mix_near_parabolic": len(rows)}


# Flights whose estimate was below their error, 0.64 to 0.87 of it, while
# alpha's rounding led it, counted through the time's shift alone: ellipses
# flown far out (Sun, km and canonical units, one flown from periapsis),
# eccentric ones and near-parabolic ones near periapsis, drawn when the
# estimate was sampled on new seeds of the families above. Each keeps the
# family it was drawn from as its class.
ALPHA_AT_SOLVED_PSI = [
    ("eccentric_ellipse", (11.419946699331515, -0.5625415062298902, -0.607084899137427),
     (0.39041324612651535, -0.1469380846502691, -0.014997238670807654), 1.0, -63534.90399220639),
    ("far_out", (-2320854243.4017863, -1908681058.8919797, 230532772.5136129),
     (-7.19240085617564, -5.986742900753837, 0.7069891221715844), 132712440018.0, 1.379731411290714e+16),
    ("ellipse_high_e", (0.5319155384793712, 0.4450547909728218, 0.7225687929828604),
     (-0.9600088668378933, 1.0325935980556158, -0.08767059118135027), 1.0, 855.0317754967282),
    ("stays_far_out", (11134658240.862803, 21821697861.598335, -6499886451.966062),
     (-0.00245756810586293, -0.004831097693178378, 0.0014396660274155375), MU_KM, 1.862680470667372e+18),
    ("far_out", (208.35272932647663, 190.1375072142873, 67.21145060668468),
     (0.06315807936910027, 0.0506559861774051, 0.018183407131234175), 1.0, 2398168.782907316),
    ("near_parabolic", (-753552.7008760434, -886563.1693129383, 433364.5208200991),
     (0.38289343236377343, 0.6635912169893882, -0.23366833470244178), MU_KM, 2417123171.530835),
]


# Ellipses started far out and flown a short way, whose velocity is nearly
# all r0 F-dot, and whose estimate was below their error (0.85 and 0.93 of
# it, errors of 3.5 eps): F-dot carries the rounding of r0 = |r| twice (r0
# r, and r through r0 s0), which the f and g sums did not count. The
# first, in Sun units, is the one of 8000 sampled far-out ellipses with
# the lowest estimate; the second was drawn from a new seed of
# stays_far_out.
START_DISTANCE_IN_F_DOT = [
    ("far_out", (24250789125.822224, 4807783514.032362, 860926786.0445912),
     (-0.0017231402516581402, 0.008672383264074018, 0.00010752319027709332), 132712440018.0, -3750323824.050865),
    ("stays_far_out", (3758990780482.6084, -1418644476806.1348, -2638117841799.2993),
     (-5.776219673002952e-09, 1.0105160042237703e-08, -1.4087734040746053e-08), MU_KM, 1625032745512722.8),
]


def table_flights(out, record, name, flights):
    """The table of the listed flights (class, r0, v0, mu, t), as the
    flybys', worked at 30 digits more."""
    cases = [(cls, r0, v0, mu, t, {}) for cls, r0, v0, mu, t in flights]
    rows = table_rows(cases, record, FLYBY_EXTRA, more_dps=30)
    tables.write_table(os.path.join(out, "propagation_%s.tsv" % name), STATE_COLUMNS + FLYBY_EXTRA, rows)
    return {name: len(rows)}


def write_tables(out, record):
    """Writes the six tables; returns the row counts by family."""
    counts = table_flybys(out, record)
    counts.update(table_revolutions(out, record))
    counts.update(table_far_ellipses(out, record))
    counts.update(table_conic_mix_near_parabolic(out, record))
    counts.update(table_flights(out, record, "alpha_at_solved_psi", ALPHA_AT_SOLVED_PSI))
    counts.update(table_flights(out, record, "start_distance_in_f_dot", START_DISTANCE_IN_F_DOT))
    return counts
