"""Reference solutions of Lambert's problem: the velocities at r1 and r2 of
the conic that joins them in the time t, for every conic and N whole
revolutions on either branch.

The solver works in the Lancaster-Blanchard variable x (x^2 = 1 - s/2a, s
the semi-perimeter of the triangle of r1, r2 and the centre), with the
non-dimensional time T = t sqrt(2 mu / s^3) given by Lagrange's equation

    T(x) = ((alpha - sin alpha) - (beta - sin beta) + 2 pi N) / (2 (1 - x^2)^(3/2))

(sinh for a hyperbola), sin(alpha/2) = sqrt(1 - x^2), sin(beta/2) = lambda
sqrt(1 - x^2), lambda = sqrt(r1 r2) cos(theta/2) / s. T is monotone on each
branch; the root is bracketed, bisected and polished by Newton's method at
the working precision plus 40 guard digits (which absorb the cancellations
near the parabola). The least time of N revolutions is the root of T'(x).
The velocities are Izzo's (Celestial Mechanics and Dynamical Astronomy 121,
2015), and every solution is checked by propagating (r1, v1) by t with
universal.propagate, which must give r2 and v2.

The plane and the direction follow the library's contract: the plane of r1
and r2; prograde picks the transfer whose angular momentum has a positive
part along the normal; positions whose cross product is within 4 units of
2^-52 of r1 r2 are collinear: opposite ones take the plane across the
normal's part across r1, ones along a line are radial (N = 0).
"""

import math
import os
import random

from mpmath import mp

import tables
import universal
from vec import vec, dot, cross, norm, scale, sub, rel_diff

BASE_DPS = 50
GUARD_DPS = 40
CHECK_EXTRA_DPS = 30
TOL = mp.mpf("1e-40")
COLLINEAR_SINE = 4 * 2.0 ** -52

MU_CANON = 1.0
MU_EARTH = 398600.4418
MU_SUN = 1.32712440018e11
AU_KM = 1.495978707e8

DEG = math.pi / 180


class NoSolution(Exception):
    """No transfer of N revolutions takes as little as t."""


# ------------------------------------------------------------------ geometry

def geometry(r1v, r2v, mu, t, direction, normal):
    """The constants of the problem at the precision in force."""
    r1, r2 = norm(r1v), norm(r2v)
    ir1, ir2 = scale(1 / r1, r1v), scale(1 / r2, r2v)
    c = norm(sub(r2v, r1v))
    s = (r1 + r2 + c) / 2
    h = cross(r1v, r2v)
    hn = norm(h)
    cos_t = dot(r1v, r2v) / (r1 * r2)
    sin_t = hn / (r1 * r2)
    plane = "positions"
    if sin_t > COLLINEAR_SINE:
        n = scale(1 / hn, h)
        if direction == "short":
            long_way = False
        elif direction == "long":
            long_way = True
        elif direction == "prograde":
            long_way = dot(n, normal) < 0
        else:
            long_way = dot(n, normal) > 0
        hv = scale(-1, n) if long_way else n
        theta = mp.atan2(sin_t, cos_t)
        if long_way:
            theta = 2 * mp.pi - theta
    elif cos_t > 0:
        plane, long_way, theta, hv = "radial", False, mp.mpf(0), (0, 0, 0)
    else:
        along = dot(normal, ir1)
        q = sub(normal, scale(along, ir1))
        k = (1 if direction == "prograde" else -1) / norm(q)
        plane, long_way, theta, hv = "normal", False, mp.pi, scale(k, q)
    lam = mp.sqrt(r1 * r2) * mp.cos(theta / 2) / s
    rho = (r1 - r2) / c
    sigma = 2 * mp.sqrt(r1 * r2) * abs(mp.sin(theta / 2)) / c
    return {
        "r1": r1, "r2": r2, "ir1": ir1, "ir2": ir2, "it1": cross(hv, ir1), "it2": cross(hv, ir2),
        "c": c, "s": s, "lam": lam, "rho": rho, "sigma": sigma, "plane": plane,
        "gamma": mp.sqrt(mu * s / 2), "T": t * mp.sqrt(2 * mu / s ** 3), "theta": theta,
    }


# ----------------------------------------------------------- time of flight

def time_of(x, lam, n):
    """T(x), with 40 guard digits."""
    with mp.extradps(GUARD_DPS):
        x, lam = mp.mpf(x), mp.mpf(lam)
        u = 1 - x * x
        if u == 0:
            return +(2 * (1 - lam ** 3) / 3)
        if u > 0:
            ru = mp.sqrt(u)
            alpha = 2 * mp.acos(x)
            beta = 2 * mp.asin(lam * ru)
            value = ((alpha - mp.sin(alpha)) - (beta - mp.sin(beta)) + 2 * mp.pi * n) / (2 * u * ru)
        else:
            ru = mp.sqrt(-u)
            alpha = 2 * mp.asinh(ru)
            beta = 2 * mp.asinh(lam * ru)
            value = ((mp.sinh(alpha) - alpha) - (mp.sinh(beta) - beta)) / (2 * (-u) * ru)
    return +value


def derivatives(x, lam, n):
    """T'(x) and T''(x) (Izzo), with 40 guard digits."""
    with mp.extradps(GUARD_DPS):
        x, lam = mp.mpf(x), mp.mpf(lam)
        u = 1 - x * x
        y = mp.sqrt(1 - lam * lam * u)
        t = time_of(x, lam, n)
        d1 = (3 * t * x - 2 + 2 * lam ** 3 * x / y) / u
        d2 = (3 * t + 5 * x * d1 + 2 * (1 - lam * lam) * lam ** 3 / y ** 3) / u
    return +d1, +d2


def bisect(f, lo, hi, iterations=400):
    """A root of f in (lo, hi), f(lo) and f(hi) of opposite signs, to about 1e-25."""
    flo = f(lo)
    for _ in range(iterations):
        mid = (lo + hi) / 2
        fm = f(mid)
        if (fm > 0) == (flo > 0):
            lo, flo = mid, fm
        else:
            hi = mid
        if hi - lo < mp.mpf(10) ** -25:
            break
    return (lo + hi) / 2


def polish(x, lam, n, target):
    """Newton's method on T(x) = target to the working precision."""
    tol = mp.mpf(10) ** (-(mp.dps - 3))
    for _ in range(60):
        d1, _ = derivatives(x, lam, n)
        step = (time_of(x, lam, n) - target) / d1
        x -= step
        if abs(step) <= tol * max(1, abs(x)):
            return x
    raise RuntimeError("Newton's method did not converge on T(x)")


def least_time(lam, n):
    """(x, T) of the least time of n >= 1 revolutions."""
    edge = mp.mpf(10) ** -12
    xm = bisect(lambda x: derivatives(x, lam, n)[0], -1 + edge, 1 - edge)
    tol = mp.mpf(10) ** (-(mp.dps - 3))
    for _ in range(60):
        d1, d2 = derivatives(xm, lam, n)
        step = d1 / d2
        xm -= step
        if abs(step) <= tol:
            break
    return xm, time_of(xm, lam, n)


def hyperbolic_end(lam, target):
    """An x > 1 with T(x) below target."""
    x = mp.mpf(2)
    while time_of(x, lam, 0) > target:
        x *= 2
    return x


def root(lam, n, branch, target):
    """The x of T(x) = target on the branch (N = 0: the only one)."""
    edge = mp.mpf(10) ** -30
    if n == 0:
        lo, hi = -1 + edge, hyperbolic_end(lam, target)
    else:
        xm, tm = least_time(lam, n)
        if target < tm:
            raise NoSolution()
        lo, hi = (-1 + edge, xm) if branch == "left" else (xm, 1 - edge)
    x = bisect(lambda x: time_of(x, lam, n) - target, lo, hi)
    return polish(x, lam, n, target)


def velocities(g, x):
    lam = g["lam"]
    y = mp.sqrt(1 - lam * lam * (1 - x * x))
    gamma, rho, sigma = g["gamma"], g["rho"], g["sigma"]
    vr1 = gamma * ((lam * y - x) - rho * (lam * y + x)) / g["r1"]
    vr2 = -gamma * ((lam * y - x) + rho * (lam * y + x)) / g["r2"]
    vt1 = gamma * sigma * (y + lam * x) / g["r1"]
    vt2 = gamma * sigma * (y + lam * x) / g["r2"]
    v1 = tuple(vr1 * a + vt1 * b for a, b in zip(g["ir1"], g["it1"]))
    v2 = tuple(vr2 * a + vt2 * b for a, b in zip(g["ir2"], g["it2"]))
    return v1, v2


def solve(problem):
    """(v1, v2, x) of the problem at the precision in force; NoSolution when
    t is below the least time of N revolutions."""
    r1, r2, t, mu, direction, normal, n, branch = problem
    g = geometry(vec(r1), vec(r2), mp.mpf(mu), mp.mpf(t), direction, vec(normal))
    x = root(g["lam"], n, branch, g["T"])
    v1, v2 = velocities(g, x)
    return v1, v2, x


def least_time_of(problem):
    """The least time of N revolutions, in the problem's time unit."""
    r1, r2, t, mu, direction, normal, n, branch = problem
    g = geometry(vec(r1), vec(r2), mp.mpf(mu), mp.mpf(t), direction, vec(normal))
    _, tm = least_time(g["lam"], n)
    return tm / mp.sqrt(2 * mp.mpf(mu) / g["s"] ** 3)


def conditioning(problem, v1, v2):
    """The largest relative change of v1 or v2 when one of rx1..rz2, t or mu
    moves up by one unit in the last place."""
    r1, r2, t, mu, direction, normal, n, branch = problem
    inputs = list(r1) + list(r2) + [t, mu]
    worst = mp.mpf(0)
    for k in range(len(inputs)):
        moved = list(inputs)
        moved[k] = math.nextafter(moved[k], math.inf)
        w1, w2, _ = solve((moved[0:3], moved[3:6], moved[6], moved[7], direction, normal, n, branch))
        worst = max(worst, rel_diff(w1, v1), rel_diff(w2, v2))
    return worst


# ------------------------------------------------------------------- drawing

def log_uniform(rng, lo, hi):
    return 10 ** rng.uniform(math.log10(lo), math.log10(hi))


def pick_units(rng):
    """mu and a distance scale: canonical, Earth (km) or Sun (km)."""
    u = rng.random()
    if u < 0.4:
        return MU_CANON, 1.0
    if u < 0.7:
        return MU_EARTH, rng.uniform(6600.0, 12000.0)
    return MU_SUN, AU_KM * rng.uniform(0.4, 1.5)


def unit_plane(rng):
    """A random orthonormal pair (e1, e2) and the normal e1 x e2, as floats."""
    z = rng.uniform(-1.0, 1.0)
    phi = rng.uniform(0.0, 2 * math.pi)
    n = (math.sqrt(1 - z * z) * math.cos(phi), math.sqrt(1 - z * z) * math.sin(phi), z)
    a = (1.0, 0.0, 0.0) if abs(n[0]) < 0.9 else (0.0, 1.0, 0.0)
    e1 = cross(n, a)
    e1 = tuple(float(v) for v in scale(1 / norm(e1), e1))
    e2 = tuple(float(v) for v in cross(n, e1))
    return e1, e2, n


def positions(rng, scale_length, theta_deg, ratio=None):
    """r1 and r2 (doubles) at the transfer angle theta about the normal."""
    e1, e2, n = unit_plane(rng)
    with mp.workdps(BASE_DPS):
        r1len = mp.mpf(scale_length) * mp.mpf(rng.uniform(0.7, 1.5))
        r2len = r1len * mp.mpf(ratio if ratio is not None else log_uniform(rng, 1 / 3, 3))
        th = mp.mpf(theta_deg) * mp.pi / 180
        r1 = tuple(float(r1len * v) for v in e1)
        r2 = tuple(float(r2len * (mp.cos(th) * a + mp.sin(th) * b)) for a, b in zip(e1, e2))
    return r1, r2, n


def opposite_positions(rng, scale_length, k):
    """r2 = -k r1 exactly (k a power of two): a transfer of exactly 180 degrees."""
    e1, _, n = unit_plane(rng)
    r1len = scale_length * rng.uniform(0.7, 1.5)
    r1 = tuple(r1len * v for v in e1)
    return r1, tuple(-k * v for v in r1), n


def reference_times(r1, r2, mu, direction, normal):
    """The parabolic time and the period of the ellipse of least energy."""
    with mp.workdps(BASE_DPS):
        g = geometry(vec(r1), vec(r2), mp.mpf(mu), mp.mpf(1), direction, vec(normal))
        unit = 1 / mp.sqrt(2 * mp.mpf(mu) / g["s"] ** 3)
        tp = 2 * (1 - g["lam"] ** 3) / 3 * unit
        period = 2 * mp.pi * mp.sqrt((g["s"] / 2) ** 3 / mp.mpf(mu))
        return tp, period


def some_direction(rng, theta_deg, normal):
    """The direction that gives the transfer angle theta about normal, stated
    one of the ways it can be: prograde about it, retrograde about its
    opposite, or the short or the long way."""
    u = rng.random()
    if u < 0.6 or theta_deg % 360 == 180:
        return "prograde", normal
    if u < 0.8:
        return "retrograde", tuple(-v for v in normal)
    return ("short" if theta_deg % 360 < 180 else "long"), normal


def elliptic_time(rng, tp, period):
    return float(tp * mp.mpf(log_uniform(rng, 1.001, 100 * float(period / tp))))


def case_angles(rng):
    """N = 0 over transfer angles of 1 to 359 degrees, any conic."""
    angles = [1, 2, 5, 10, 20, 45, 60, 90, 120, 135, 150, 170, 179, 181, 190, 210, 225, 240,
              270, 300, 315, 330, 340, 350, 355, 358, 359]
    theta = angles[rng.randrange(len(angles))] if rng.random() < 0.6 else rng.uniform(1.0, 359.0)
    mu, length = pick_units(rng)
    r1, r2, n = positions(rng, length, theta)
    direction, normal = some_direction(rng, theta, n)
    tp, period = reference_times(r1, r2, mu, direction, normal)
    u = rng.random()
    if u < 0.25:
        t = float(tp * mp.mpf(rng.uniform(0.05, 0.999)))
    else:
        t = elliptic_time(rng, tp, period)
    return (r1, r2, t, mu, direction, normal, 0, "left")


def case_near_180(rng, theta, n_rev, branch):
    """Transfers of 179.9 to 180.1 degrees about a normal (180 itself exactly)."""
    mu, length = pick_units(rng)
    if theta == 180:
        r1, r2, n = opposite_positions(rng, length, [0.5, 1.0, 2.0][rng.randrange(3)])
    else:
        r1, r2, n = positions(rng, length, theta)
    direction = "prograde" if rng.random() < 0.7 else "retrograde"
    normal = n if direction == "prograde" else tuple(-v for v in n)
    tp, period = reference_times(r1, r2, mu, direction, normal)
    if n_rev == 0:
        t = float(tp * mp.mpf(rng.uniform(0.3, 0.999))) if rng.random() < 0.3 else elliptic_time(rng, tp, period)
        return (r1, r2, t, mu, direction, normal, 0, "left")
    tm = least_time_of((r1, r2, 1.0, mu, direction, normal, n_rev, branch))
    t = float(tm * mp.mpf(log_uniform(rng, 1.001, 30)))
    return (r1, r2, t, mu, direction, normal, n_rev, branch)


def case_parabolic(rng):
    """N = 0 within 1e-8 to 1e-2 of the parabolic time, either side."""
    theta = rng.uniform(1.0, 359.0)
    mu, length = pick_units(rng)
    r1, r2, n = positions(rng, length, theta)
    direction, normal = some_direction(rng, theta, n)
    tp, _ = reference_times(r1, r2, mu, direction, normal)
    d = log_uniform(rng, 1e-8, 1e-2)
    t = float(tp * (1 + (d if rng.random() < 0.5 else -d)))
    return (r1, r2, t, mu, direction, normal, 0, "left")


def case_revolutions(rng, n_rev, branch, near_least):
    """N revolutions on a branch, from just above the least time (near_least)
    or up to 100 periods of the least-energy ellipse."""
    theta = rng.uniform(1.0, 359.0)
    mu, length = pick_units(rng)
    r1, r2, n = positions(rng, length, theta)
    direction, normal = some_direction(rng, theta, n)
    _, period = reference_times(r1, r2, mu, direction, normal)
    tm = least_time_of((r1, r2, 1.0, mu, direction, normal, n_rev, branch))
    if near_least:
        t = float(tm * (1 + mp.mpf(log_uniform(rng, 1e-6, 1e-2))))
    else:
        t = float(tm * mp.mpf(log_uniform(rng, 1.01, max(1.02, float(100 * period / tm)))))
    return (r1, r2, t, mu, direction, normal, n_rev, branch)


def case_infeasible(rng, n_rev, branch):
    """N revolutions in less than their least time: no solution."""
    theta = rng.uniform(1.0, 359.0)
    mu, length = pick_units(rng)
    r1, r2, n = positions(rng, length, theta)
    direction, normal = some_direction(rng, theta, n)
    tm = least_time_of((r1, r2, 1.0, mu, direction, normal, n_rev, branch))
    t = float(tm * (1 - mp.mpf(log_uniform(rng, 1e-4, 0.5))))
    return (r1, r2, t, mu, direction, normal, n_rev, branch)


def case_radial(rng):
    """r2 = k r1 exactly: the radial transfer of N = 0."""
    mu, length = pick_units(rng)
    e1, _, n = unit_plane(rng)
    r1 = tuple(length * rng.uniform(0.7, 1.5) * v for v in e1)
    k = [0.5, 2.0, 4.0][rng.randrange(3)]
    r2 = tuple(k * v for v in r1)
    tp, period = reference_times(r1, r2, mu, "prograde", n)
    t = float(tp * mp.mpf(rng.uniform(0.3, 3.0)))
    return (r1, r2, t, mu, "prograde", n, 0, "left")


def draw_cases(rng):
    cases = []
    for _ in range(160):
        cases.append(("angles", case_angles(rng)))
    for theta in (179.9, 179.95, 179.99, 179.999, 179.9999, 180, 180.0001, 180.001, 180.01, 180.05, 180.1):
        for n_rev, branch in ((0, "left"), (0, "left"), (1, "left"), (1, "right")):
            cases.append(("near_180", case_near_180(rng, theta, n_rev, branch)))
    for _ in range(40):
        cases.append(("near_parabolic", case_parabolic(rng)))
    for n_rev in range(1, 6):
        for branch in ("left", "right"):
            for _ in range(12):
                cases.append(("revolutions", case_revolutions(rng, n_rev, branch, False)))
            for _ in range(3):
                cases.append(("near_least_time", case_revolutions(rng, n_rev, branch, True)))
            for _ in range(3):
                cases.append(("infeasible", case_infeasible(rng, n_rev, branch)))
    for _ in range(6):
        cases.append(("radial", case_radial(rng)))
    return cases


# ---------------------------------------------------------- reference, checks

COLUMNS = ["class", "r1x", "r1y", "r1z", "r2x", "r2y", "r2z", "t", "mu", "direction",
           "nx", "ny", "nz", "revolutions", "branch", "solvable", "v1x", "v1y", "v1z",
           "v2x", "v2y", "v2z", "x", "least_time", "conditioning"]


def checked_reference(problem, record):
    """(v1, v2, x) at 50 digits, checked by propagation and at 30 more digits."""
    r1, r2, t, mu = problem[0], problem[1], problem[2], problem[3]
    with mp.workdps(BASE_DPS):
        v1, v2, x = solve(problem)
        rp, vp, info = universal.propagate(vec(r1), v1, mp.mpf(mu), mp.mpf(t))
        record("lambert propagated r1 to r2 (rel)", rel_diff(rp, vec(r2)))
        record("lambert propagated v1 to v2 (rel)", rel_diff(vp, v2))
        record("lambert f*gdot - fdot*g - 1",
               abs(info["f"] * info["gdot"] - info["fdot"] * info["g"] - 1))
    with mp.workdps(BASE_DPS + CHECK_EXTRA_DPS):
        w1, w2, _ = solve(problem)
        record("lambert 50 vs 80 digits (rel)", max(rel_diff(v1, w1), rel_diff(v2, w2)))
    return v1, v2, x


def row_of(name, problem, record):
    r1, r2, t, mu, direction, normal, n_rev, branch = problem
    inputs = ([name] + [tables.fmt_in(v) for v in r1 + r2 + (t, mu)] + [direction]
              + [tables.fmt_in(float(v)) for v in normal] + [str(n_rev), branch])
    with mp.workdps(BASE_DPS):
        least = least_time_of(problem) if n_rev > 0 else mp.mpf(0)
    try:
        v1, v2, x = checked_reference(problem, record)
    except NoSolution:
        record("lambert infeasible t below the least time (rel)", max(mp.mpf(0), mp.mpf(t) / least - 1))
        return inputs + ["0"] + ["0"] * 7 + [tables.fmt_out(least), "0"]
    with mp.workdps(BASE_DPS):
        cond = conditioning(problem, v1, v2)
    return (inputs + ["1"] + [tables.fmt_out(v) for v in v1 + v2]
            + [tables.fmt_out(x), tables.fmt_out(least) if n_rev > 0 else "0", tables.fmt_out(cond)])


def write_table(out, record):
    rng = random.Random(20261225)
    counts = {}
    rows = []
    for name, problem in draw_cases(rng):
        rows.append(row_of(name, problem, record))
        counts["lambert_" + name] = counts.get("lambert_" + name, 0) + 1
    tables.write_table(os.path.join(out, "lambert.tsv"), COLUMNS, rows)
    return counts
