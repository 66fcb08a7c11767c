#!/usr/bin/env python3
"""Generate the two-body reference tables in tests/data/.

Usage:  python3 tools/reference/generate.py [--out DIR]

Inputs are doubles drawn from seeded random generators; every reference
value is computed from the exact double inputs at 50 significant digits,
cross-checked at 80 digits and by independent identities, and written with
17 significant digits.  Same seeds -> byte-identical tables.
"""

import argparse
import math
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mpmath import mp  # noqa: E402

import apsides  # noqa: E402
import conics  # noqa: E402
import elements as el  # noqa: E402
import flybys  # noqa: E402
import lambert  # noqa: E402
import mean_anomalies  # noqa: E402
import tables  # noqa: E402
import universal  # noqa: E402
from vec import vec, dot, cross, norm, scale, lincomb, rel_diff  # noqa: E402

DPS = 50
CHECK_DPS = 80
TOL = mp.mpf("1e-40")
MU_KM = 398600.4418
MU_CANON = 1.0

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_OUT = os.path.join(REPO, "tests", "data")


class Worst:
    """Tracks the worst value of each named self-check and enforces limits."""

    def __init__(self):
        self.values = {}

    def record(self, name, value, limit=TOL):
        value = mp.mpf(value)
        if not value <= limit:
            raise AssertionError("self-check %s failed: %s > %s"
                                 % (name, mp.nstr(value, 5), mp.nstr(limit, 5)))
        if value > self.values.get(name, mp.mpf(-1)):
            self.values[name] = value

    def report(self):
        for name in sorted(self.values):
            print("  %-44s %s" % (name, mp.nstr(self.values[name], 3)))


WORST = Worst()


def dbl(xs):
    """Round a vector of mpf to a tuple of doubles."""
    return tuple(float(x) for x in xs)


def angle_diff(a, b):
    """Smallest absolute difference of two angles (radians)."""
    d = el.wrap_2pi(a - b)
    return min(d, 2 * mp.pi - d)


def log_uniform(rng, lo, hi):
    return 10 ** rng.uniform(math.log10(lo), math.log10(hi))


def pick_units(rng, rp_km=(6600.0, 42000.0), rp_canon=(0.8, 1.5)):
    """Return (mu, periapsis distance) in km units or canonical units."""
    if rng.random() < 0.5:
        return MU_KM, rng.uniform(*rp_km)
    return MU_CANON, rng.uniform(*rp_canon)


def not_near_360(*angles_deg):
    """True if no angle would print as 360 after rounding to a double."""
    return all(float(x) < 360.0 for x in angles_deg)


# ---------------------------------------------------------------- propagation

PROP_CLASSES = [
    # name, count
    ("circular", 30),
    ("ellipse_low_e", 50),
    ("ellipse_mid_e", 45),
    ("ellipse_high_e", 50),
    ("near_parabolic_ell", 40),
    ("near_parabolic_hyp", 40),
    ("hyperbolic", 50),
    ("equatorial", 25),
    ("equatorial_retro", 25),
]


def prop_case(rng, cls):
    """Draw one propagation case: (r0, v0, mu, t) as doubles."""
    mu, rp = pick_units(rng)
    deg = math.pi / 180
    i = rng.uniform(1.0, 179.0) * deg
    lan = rng.uniform(0.0, 360.0) * deg
    w = rng.uniform(0.0, 360.0) * deg
    nu_lim = None
    if cls == "circular":
        e = 0.0
    elif cls == "ellipse_low_e":
        e = log_uniform(rng, 1e-6, 0.1)
    elif cls == "ellipse_mid_e":
        e = rng.uniform(0.1, 0.7)
    elif cls == "ellipse_high_e":
        e = 1.0 - log_uniform(rng, 1e-3, 0.3)
    elif cls == "near_parabolic_ell":
        e = 1.0 - log_uniform(rng, 1e-8, 1e-2)
        nu_lim = 150.0
    elif cls == "near_parabolic_hyp":
        e = 1.0 + log_uniform(rng, 1e-8, 1e-2)
        nu_lim = 150.0
    elif cls == "hyperbolic":
        e = rng.uniform(1.05, 10.0) if rng.random() < 0.7 else \
            1.0 + log_uniform(rng, 1e-2, 5e-2)
        nu_lim = min(150.0, 0.9 * math.degrees(math.acos(-1.0 / e)))
    elif cls in ("equatorial", "equatorial_retro"):
        i = 0.0 if cls == "equatorial" else math.pi
        u = rng.random()
        if u < 0.2:
            e = log_uniform(rng, 1e-6, 1e-2)
        elif u < 0.75:
            e = rng.uniform(0.01, 0.95)
        elif u < 0.85:
            e = 1.0 + log_uniform(rng, 1e-6, 1e-2)
        else:
            e = rng.uniform(1.05, 6.0)
        if e > 1:
            nu_lim = min(150.0, 0.9 * math.degrees(math.acos(-1.0 / e)))
    else:
        raise ValueError(cls)
    nu = (rng.uniform(-nu_lim, nu_lim) if nu_lim else rng.uniform(0.0, 360.0)) * deg
    frac = log_uniform(rng, 1e-3, 100.0)
    sign = 1.0 if rng.random() < 0.5 else -1.0
    with mp.workdps(DPS):
        r0, v0 = el.state_from_periapsis(rp, e, mp.mpf(i), mp.mpf(lan),
                                         mp.mpf(w), mp.mpf(nu), mu)
        if e < 1.0 and not cls.startswith("near_parabolic"):
            a = mp.mpf(rp) / (1 - mp.mpf(e))
            tscale = 2 * mp.pi * mp.sqrt(a ** 3 / mu)
        elif e > 1.0 and not cls.startswith("near_parabolic") and e - 1 > 1e-3:
            a = mp.mpf(rp) / (mp.mpf(e) - 1)
            tscale = mp.sqrt(a ** 3 / mu)
        else:
            p = mp.mpf(rp) * (1 + mp.mpf(e))
            tscale = mp.sqrt(p ** 3 / mu)
        r0, v0 = list(dbl(r0)), list(dbl(v0))
        if cls.startswith("equatorial"):
            r0[2] = 0.0
            v0[2] = 0.0
        t = float(sign * frac * tscale)
    return tuple(r0), tuple(v0), mu, t


def elements_route(r0, v0, mu, t):
    """Propagate via the classical (elliptic or hyperbolic) Kepler equation.

    An independent path used only as a cross-check of the universal solver.
    """
    r0, v0, mu, t = vec(r0), vec(v0), mp.mpf(mu), mp.mpf(t)
    r = norm(r0)
    alpha = 2 / r - dot(v0, v0) / mu
    ev = el.eccentricity_vector(r0, v0, mu)
    e = norm(ev)
    hv = cross(r0, v0)
    pv = scale(1 / e, ev)
    qv = scale(1 / norm(hv), cross(hv, pv))
    rdv = dot(r0, v0)
    if alpha > 0:
        a = 1 / alpha
        e0 = mp.atan2(rdv / mp.sqrt(mu * a), 1 - r / a)
        m1 = e0 - e * mp.sin(e0) + mp.sqrt(mu / a ** 3) * t
        e1 = el.kepler_ell(m1, e)
        b = mp.sqrt(1 - e * e)
        c, s = mp.cos(e1), mp.sin(e1)
        r1 = a * (1 - e * c)
        k = mp.sqrt(mu * a) / r1
        return (lincomb(a * (c - e), pv, a * b * s, qv),
                lincomb(-k * s, pv, k * b * c, qv))
    a = -1 / alpha
    h0 = mp.asinh(rdv / (e * mp.sqrt(mu * a)))
    n1 = e * mp.sinh(h0) - h0 + mp.sqrt(mu / a ** 3) * t
    h1 = el.kepler_hyp(n1, e)
    b = mp.sqrt(e * e - 1)
    c, s = mp.cosh(h1), mp.sinh(h1)
    r1 = a * (e * c - 1)
    k = mp.sqrt(mu * a) / r1
    return (lincomb(a * (e - c), pv, a * b * s, qv),
            lincomb(-k * s, pv, k * b * c, qv))


def prop_reference(r0d, v0d, mu, t):
    """Reference final state with all self-checks; returns (r, v, e, revs)."""
    with mp.workdps(DPS):
        r0, v0, m = vec(r0d), vec(v0d), mp.mpf(mu)
        r1, v1, info = universal.propagate(r0, v0, m, t)
        universal.record_self_checks(r0, v0, m, t, r1, v1, info, WORST.record, "propagation")
        e = norm(el.eccentricity_vector(r0, v0, m))
        alpha = info["alpha"]
        if alpha > 0:
            revs = abs(mp.mpf(t)) / (2 * mp.pi * mp.sqrt(alpha ** -3 / m))
        else:
            revs = mp.mpf(0)
        if abs(e - 1) > mp.mpf("1e-4") and e > mp.mpf("1e-4"):
            ra, va = elements_route(r0, v0, m, t)
            WORST.record("propagation vs classical Kepler route (rel)",
                         max(rel_diff(ra, r1), rel_diff(va, v1)),
                         limit=mp.mpf("1e-35"))
    with mp.workdps(CHECK_DPS):
        r8, v8, _ = universal.propagate(r0d, v0d, mu, t)
        WORST.record("propagation 50 vs 80 digits (rel)",
                     max(rel_diff(r1, r8), rel_diff(v1, v8)))
    return r1, v1, e, revs


def prop_sensitivity(r0d, v0d, mu, t):
    """Condition estimate of the flight of the doubles (r0d, v0d) by t."""
    return universal.one_ulp_sensitivity(r0d, v0d, mu, t, DPS)


def prop_leg_sensitivities(r0d, v0d, mu, t, r1, v1):
    """Condition estimates of the two-leg flights that the tests compare.

    Returns those of the flight back by -t from the final state (r1, v1)
    rounded to doubles; of the first leg, by t1 = 0.625 t; and of the
    second leg, by t - t1 (exact in doubles) from the state at t1 rounded to
    doubles.
    """
    t1 = 0.625 * t
    t2 = t - t1
    with mp.workdps(DPS):
        rm, vm, _ = universal.propagate(r0d, v0d, mu, t1)
    return (prop_sensitivity(dbl(r1), dbl(v1), mu, -t),
            prop_sensitivity(r0d, v0d, mu, t1),
            prop_sensitivity(dbl(rm), dbl(vm), mu, t2))


def table_propagation(out):
    rng = random.Random(20240601)
    cols = ["class", "rx", "ry", "rz", "vx", "vy", "vz", "mu", "t",
            "px", "py", "pz", "qx", "qy", "qz", "revolutions", "e", "sensitivity",
            "reverse_sensitivity", "first_leg_sensitivity", "second_leg_sensitivity"]
    rows, counts = [], {}
    for cls, count in PROP_CLASSES:
        for _ in range(count):
            r0, v0, mu, t = prop_case(rng, cls)
            r1, v1, e, revs = prop_reference(r0, v0, mu, t)
            sens = (prop_sensitivity(r0, v0, mu, t),) + \
                prop_leg_sensitivities(r0, v0, mu, t, r1, v1)
            rows.append([cls] + [tables.fmt_in(x) for x in r0 + v0 + (mu, t)]
                        + [tables.fmt_out(x) for x in r1 + v1 + (revs, e) + sens])
            counts[cls] = counts.get(cls, 0) + 1
    tables.write_table(os.path.join(out, "propagation.tsv"), cols, rows)
    return counts


# ---------------------------------------------------------- state to elements

SE_COLS = ["rx", "ry", "rz", "vx", "vy", "vz", "mu",
           "a", "e", "i", "lan", "w", "m", "nu", "E", "p", "T"]
ANGLES = ("i", "lan", "w", "m", "nu", "E")


def se_reference(r0d, v0d, mu):
    """Elements (angles in degrees) of a double state, with self-checks."""
    with mp.workdps(DPS):
        ref = el.state_to_elements(r0d, v0d, mu)
        m = mp.mpf(mu)
        WORST.record("elements m = E - e sin E",
                     abs(el.wrap_2pi(ref["E"] - ref["e"] * mp.sin(ref["E"])) - ref["m"]))
        # nu from the eccentric anomaly by the atan2 form
        nu2 = el.wrap_2pi(mp.atan2(mp.sqrt(1 - ref["e"] ** 2) * mp.sin(ref["E"]),
                                   mp.cos(ref["E"]) - ref["e"]))
        WORST.record("elements nu/E consistency", angle_diff(nu2, ref["nu"]))
        out = dict(ref)
        for k in ANGLES:
            out[k] = el.deg(ref[k])
        r2, v2 = el.elements_to_state(out["a"], out["e"], out["i"], out["lan"],
                                      out["w"], out["m"], m)
        WORST.record("state -> elements -> state (rel)",
                     max(rel_diff(r2, vec(r0d)), rel_diff(v2, vec(v0d))))
    with mp.workdps(CHECK_DPS):
        ref8 = el.state_to_elements(r0d, v0d, mu)
        d = max(abs(ref8[k] - ref[k]) / abs(ref8[k]) for k in ("a", "e", "p", "T"))
        d = max([d] + [angle_diff(ref8[k], ref[k]) for k in ANGLES])
        WORST.record("elements 50 vs 80 digits", d)
    return out


def se_rows(rng, count, equatorial):
    rows = []
    while len(rows) < count:
        mu, rp = pick_units(rng)
        u = rng.random()
        e = rng.uniform(0.01, 0.9) if u < 0.8 else 1.0 - log_uniform(rng, 1e-3, 0.1)
        a = rp / (1.0 - e)
        if equatorial:
            i = 0.0 if len(rows) % 2 == 0 else 180.0
        else:
            i = rng.uniform(5.0, 175.0)
        lan = rng.uniform(0.0, 360.0)
        w = rng.uniform(0.0, 360.0)
        m = rng.uniform(0.0, 360.0)
        with mp.workdps(DPS):
            r0, v0 = el.elements_to_state(a, e, i, lan, w, m, mu)
            r0, v0 = dbl(r0), dbl(v0)
        if equatorial and (r0[2] != 0.0 or v0[2] != 0.0):
            raise AssertionError("equatorial state has a z component")
        ref = se_reference(r0, v0, mu)
        if not not_near_360(*(ref[k] for k in ANGLES)):
            continue
        rows.append([tables.fmt_in(x) for x in r0 + v0 + (mu,)]
                    + [tables.fmt_out(ref[k]) for k in SE_COLS[7:]])
    return rows


def table_state_to_elements(out):
    rows = se_rows(random.Random(20240602), 120, equatorial=False)
    tables.write_table(os.path.join(out, "state_to_elements.tsv"), SE_COLS, rows)
    rows_eq = se_rows(random.Random(20240603), 100, equatorial=True)
    tables.write_table(os.path.join(out, "state_to_elements_equatorial.tsv"),
                       SE_COLS, rows_eq)
    return {"state_to_elements": len(rows),
            "state_to_elements_equatorial": len(rows_eq)}


# ---------------------------------------------------------- elements to state

def table_elements_to_state(out):
    rng = random.Random(20240604)
    cols = ["a", "e", "i", "lan", "w", "m", "mu", "rx", "ry", "rz", "vx", "vy", "vz"]
    rows = []
    for n in range(150):
        mu, rp = pick_units(rng)
        u = rng.random()
        if n % 15 == 0:
            e = 0.0
        elif u < 0.15:
            e = log_uniform(rng, 1e-7, 1e-2)
        elif u < 0.8:
            e = rng.uniform(0.01, 0.9)
        else:
            e = 1.0 - log_uniform(rng, 1e-3, 0.1)
        if n % 25 == 3:
            e = 0.999
        a = rp / (1.0 - e)
        if n % 10 == 1:
            i = 0.0
        elif n % 10 == 2:
            i = 180.0
        elif n % 10 == 3:
            i = 90.0
        else:
            i = rng.uniform(0.0, 180.0)
        lan = rng.uniform(0.0, 360.0)
        w = rng.uniform(0.0, 360.0)
        m = rng.uniform(0.0, 360.0)
        with mp.workdps(DPS):
            r, v = el.elements_to_state(a, e, i, lan, w, m, mu)
            ea = el.kepler_ell(el.rad(m), e)
            WORST.record("elements->state Kepler residual",
                         abs(ea - e * mp.sin(ea) - el.rad(m)))
            WORST.record("elements->state radius identity (rel)",
                         abs(norm(r) - a * (1 - e * mp.cos(ea))) / norm(r))
            if 1e-3 < e and 1.0 < i < 179.0:
                back = el.state_to_elements(r, v, mu)
                d = max(abs(back["a"] - a) / a, abs(back["e"] - e),
                        angle_diff(back["i"], el.rad(i)),
                        angle_diff(back["lan"], el.rad(lan)),
                        angle_diff(back["w"], el.rad(w)),
                        angle_diff(back["m"], el.rad(m)))
                WORST.record("elements -> state -> elements", d)
        with mp.workdps(CHECK_DPS):
            r8, v8 = el.elements_to_state(a, e, i, lan, w, m, mu)
            WORST.record("elements->state 50 vs 80 digits (rel)",
                         max(rel_diff(r, r8), rel_diff(v, v8)))
        rows.append([tables.fmt_in(x) for x in (a, e, i, lan, w, m, mu)]
                    + [tables.fmt_out(x) for x in r + v])
    tables.write_table(os.path.join(out, "elements_to_state.tsv"), cols, rows)
    return {"elements_to_state": len(rows)}


# ------------------------------------------------------------------- Kepler

KEPLER_E = [0.0, 0.1, 0.5, 0.9, 0.99, 0.999, 0.999999]


def kepler_row(m_deg, e):
    with mp.workdps(DPS):
        m = el.rad(m_deg)
        ea = el.kepler_ell(m, e)
        WORST.record("Kepler residual |E - e sin E - M|",
                     abs(ea - mp.mpf(e) * mp.sin(ea) - m))
        WORST.record("Kepler odd symmetry", abs(el.kepler_ell(-m, e) + ea))
        res = el.deg(ea)
    with mp.workdps(CHECK_DPS):
        ea8 = el.kepler_ell(el.rad(m_deg), e)
        WORST.record("Kepler 50 vs 80 digits",
                     abs(ea8 - ea) / max(abs(ea8), mp.mpf("1e-300")))
    return [tables.fmt_in(m_deg), tables.fmt_in(e), tables.fmt_out(res)]


def table_kepler(out):
    rng = random.Random(20240605)
    fixed = [0.0, 180.0, -180.0, 1e-3, -1e-3, 1e-8, 359.9999, -359.9999, 90.0, -270.0]
    rows = []
    for e in KEPLER_E:
        for m in fixed[:6] if e > 0 else fixed[:3]:
            rows.append(kepler_row(m, e))
        for _ in range(20):
            rows.append(kepler_row(rng.uniform(-359.999, 359.999), e))
        rows.append(kepler_row(rng.uniform(-1.0, 1.0), e))
    for k in range(50):
        if k % 3 == 0:
            e = 1.0 - log_uniform(rng, 1e-7, 1e-1)
        else:
            e = rng.uniform(0.0, 1.0)
        m = rng.uniform(-359.999, 359.999) if k % 5 else log_uniform(rng, 1e-6, 10.0)
        rows.append(kepler_row(m, e))
    for m in fixed[6:]:
        rows.append(kepler_row(m, 0.7))
    tables.write_table(os.path.join(out, "kepler.tsv"), ["M_deg", "e", "E_deg"], rows)
    return {"kepler": len(rows)}


# ------------------------------------------------------------------ anomaly

ANOMALY_E = [0.0, 6.769996759e-05, 1e-6, 1e-3, 0.1, 0.5, 0.9, 0.99, 0.999, 0.999999]


def anomaly_row(x_deg, e, direction):
    with mp.workdps(DPS):
        x = el.rad(x_deg)
        if direction == 1:
            y = el.ecc_to_true(x, e)
            back = el.true_to_ecc(y, e)
            # independent atan2 form
            y2 = mp.atan2(mp.sqrt(1 - mp.mpf(e) ** 2) * mp.sin(x), mp.cos(x) - e)
        else:
            y = el.true_to_ecc(x, e)
            back = el.ecc_to_true(y, e)
            y2 = mp.atan2(mp.sqrt(1 - mp.mpf(e) ** 2) * mp.sin(x), mp.cos(x) + e)
        WORST.record("anomaly round trip", abs(back - x))
        WORST.record("anomaly vs atan2 form", angle_diff(y, y2))
        if not (0 <= y <= 2 * mp.pi):
            raise AssertionError("anomaly out of range")
        if x_deg not in (0.0, 180.0, 360.0) and (x > mp.pi) != (y > mp.pi):
            raise AssertionError("anomaly changed half-plane")
        res = el.deg(y)
    with mp.workdps(CHECK_DPS):
        x = el.rad(x_deg)
        y8 = el.ecc_to_true(x, e) if direction == 1 else el.true_to_ecc(x, e)
        WORST.record("anomaly 50 vs 80 digits", abs(y8 - y))
    return [tables.fmt_in(x_deg), tables.fmt_in(e), str(direction), tables.fmt_out(res)]


def table_anomaly(out):
    rng = random.Random(20240606)
    fixed = [0.0, 90.0, 180.0, 270.0, 360.0, 1e-6, 359.999999, 179.9999, 180.0001]
    rows = []
    for n, e in enumerate(ANOMALY_E):
        for k in range(10):
            x = fixed[(n + k) % len(fixed)] if k < 2 else rng.uniform(0.0, 360.0)
            rows.append(anomaly_row(x, e, (n + k) % 2))
    for k in range(50):
        e = rng.uniform(0.0, 1.0) if k % 2 else 1.0 - log_uniform(rng, 1e-6, 0.5)
        rows.append(anomaly_row(rng.uniform(0.0, 360.0), e, k % 2 if k % 4 < 2 else 1 - k % 2))
    tables.write_table(os.path.join(out, "anomaly.tsv"),
                       ["x_deg", "e", "direction", "result_deg"], rows)
    return {"anomaly": len(rows)}


def table_flybys(out):
    return flybys.write_tables(out, WORST.record)


def table_lambert(out):
    return lambert.write_table(out, WORST.record)


def table_conics(out):
    return conics.write_tables(out, WORST.record)


def table_mean_anomalies(out):
    return mean_anomalies.table_elements_to_state_mean_anomalies(out, WORST)


# ------------------------------------------ apsides, nodes, nearly radial

def table_hard_states(out):
    return apsides.table_hard_states(out, WORST)


def table_anomaly_apsides(out):
    return apsides.table_anomaly_apsides(out, WORST)


# --------------------------------------------------------------------- main

def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="output directory")
    ap.add_argument("--only", action="append", default=[], metavar="TABLE",
                    help="write only this table (kepler, lambert, ...), repeatable")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    mp.dps = DPS
    start = time.time()
    counts = {}
    for fn in (table_kepler, table_anomaly, table_elements_to_state, table_mean_anomalies,
               table_state_to_elements, table_propagation, table_flybys,
               table_hard_states, table_anomaly_apsides, table_lambert, table_conics):
        if args.only and fn.__name__[len("table_"):] not in args.only:
            continue
        t0 = time.time()
        c = fn(args.out)
        counts.update(c)
        print("%-26s %5.1f s  %s" % (fn.__name__, time.time() - t0, c))
    print("rows: %d in total, %.1f s" % (sum(counts.values()), time.time() - start))
    print("worst self-check figures:")
    WORST.report()


if __name__ == "__main__":
    main()
