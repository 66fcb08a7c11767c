"""Two-body propagation with the universal anomaly chi.

Conventions: alpha = 2/r0 - v0^2/mu (1/a, zero for a parabola),
z = alpha*chi^2, sigma0 = (r0 . v0)/sqrt(mu).  The universal Kepler equation

    sqrt(mu)*t = sigma0*chi^2*C(z) + (1 - alpha*r0)*chi^3*S(z) + r0*chi

is solved for chi by Newton's method safeguarded by a bisection bracket,
to the full working precision (mp.dps).  Everything runs at the precision
in force when the functions are called.
"""

import math

from mpmath import mp

from vec import vec, dot, cross, norm, lincomb, rel_diff


def stumpff(z):
    """Return (C(z), S(z)), the Stumpff functions c2 and c3.

    Power series for |z| < 1, closed forms (half-angle form for C, so no
    cancellation) otherwise.  Evaluated with 15 guard digits.
    """
    with mp.extradps(15):
        z = mp.mpf(z)
        if abs(z) < 1:
            eps = mp.eps
            c = s = mp.mpf(0)
            tc = mp.mpf(1) / 2          # (-z)^k/(2k+2)!
            ts = mp.mpf(1) / 6          # (-z)^k/(2k+3)!
            k = 0
            while True:
                c += tc
                s += ts
                if abs(tc) < eps * abs(c) and abs(ts) < eps * abs(s):
                    break
                k += 1
                tc = -tc * z / ((2 * k + 1) * (2 * k + 2))
                ts = -ts * z / ((2 * k + 2) * (2 * k + 3))
        elif z > 0:
            q = mp.sqrt(z)
            c = 2 * mp.sin(q / 2) ** 2 / z
            s = (q - mp.sin(q)) / (q * z)
        else:
            q = mp.sqrt(-z)
            c = 2 * mp.sinh(q / 2) ** 2 / (-z)
            s = (mp.sinh(q) - q) / (q * (-z))
    return +c, +s


def _kepler_u(chi, r0, sigma0, alpha):
    """Return (F(chi), dF/dchi = r(chi)) of the universal Kepler equation."""
    chi2 = chi * chi
    z = alpha * chi2
    c, s = stumpff(z)
    f = sigma0 * chi2 * c + (1 - alpha * r0) * chi2 * chi * s + r0 * chi
    r = chi2 * c + sigma0 * chi * (1 - z * s) + r0 * (1 - z * c)
    return f, r


def solve_chi(target, r0, sigma0, alpha):
    """Solve F(chi) = target (= sqrt(mu)*t) for chi.

    F is strictly increasing (F' = r > 0) with F(0) = 0, so a bracket is
    found by doubling away from 0, then Newton steps that leave the bracket
    are replaced by bisection.
    """
    if target == 0:
        return mp.mpf(0)
    sgn = 1 if target > 0 else -1
    step = abs(target) / r0
    inner = mp.mpf(0)
    outer = sgn * step
    while sgn * (_kepler_u(outer, r0, sigma0, alpha)[0] - target) < 0:
        inner = outer
        outer *= 2
    lo, hi = (inner, outer) if sgn > 0 else (outer, inner)
    tol = mp.mpf(10) ** (-(mp.dps - 3))
    x = (lo + hi) / 2
    for _ in range(2000):
        fx, rx = _kepler_u(x, r0, sigma0, alpha)
        fx -= target
        if fx == 0:
            break
        if fx > 0:
            hi = x
        else:
            lo = x
        xn = x - fx / rx
        if not (lo < xn < hi):
            xn = (lo + hi) / 2
        done = abs(xn - x) <= tol * abs(xn) or hi - lo <= tol * abs(x)
        x = xn
        if done:
            break
    else:
        x = _solve_chi_halving(target, r0, sigma0, alpha, lo, hi, tol)
    # one final polishing Newton step
    fx, rx = _kepler_u(x, r0, sigma0, alpha)
    x -= (fx - target) / rx
    return x


def _solve_chi_halving(target, r0, sigma0, alpha, lo, hi, tol):
    """The root inside [lo, hi] where plain Newton steps crawl (a start far
    above the root of a hyperbola shortens chi by about 1/sqrt(-alpha) a
    step): a Newton step is taken only when it at least halves the bracket,
    otherwise the bracket is bisected (geometrically while its ends differ in
    order of magnitude)."""
    for _ in range(20000):
        width = hi - lo
        if lo > 0 and hi > 16 * lo:
            x = mp.sqrt(lo * hi)
        elif hi < 0 and lo < 16 * hi:
            x = -mp.sqrt(lo * hi)
        else:
            x = (lo + hi) / 2
        fx, rx = _kepler_u(x, r0, sigma0, alpha)
        fx -= target
        if fx == 0:
            return x
        if fx > 0:
            hi = x
        else:
            lo = x
        xn = x - fx / rx
        if lo < xn < hi:
            fn, rn = _kepler_u(xn, r0, sigma0, alpha)
            fn -= target
            if fn == 0:
                return xn
            if fn > 0:
                hi = min(hi, xn)
            else:
                lo = max(lo, xn)
            if 2 * (hi - lo) > width:
                continue
            x = xn
        if hi - lo <= tol * max(abs(lo), abs(hi)):
            return (lo + hi) / 2
    raise RuntimeError("universal Kepler equation did not converge")


def propagate(r0v, v0v, mu, t):
    """Propagate the state (r0v, v0v) by time t under gravity parameter mu.

    Inputs may be doubles (taken exactly) or mpf.  Returns (r, v, info) with
    info holding chi, alpha and the Lagrange coefficients f, g, fdot, gdot.
    """
    r0v, v0v = vec(r0v), vec(v0v)
    mu, t = mp.mpf(mu), mp.mpf(t)
    smu = mp.sqrt(mu)
    r0 = norm(r0v)
    v02 = dot(v0v, v0v)
    alpha = 2 / r0 - v02 / mu
    sigma0 = dot(r0v, v0v) / smu
    chi = solve_chi(smu * t, r0, sigma0, alpha)
    chi2 = chi * chi
    z = alpha * chi2
    c, s = stumpff(z)
    f = 1 - chi2 * c / r0
    # g = t - chi^3 S / sqrt(mu), rewritten without the cancellation against t
    g = (sigma0 * chi2 * c + r0 * chi * (1 - z * s)) / smu
    rv = lincomb(f, r0v, g, v0v)
    r = norm(rv)
    fdot = smu * chi * (z * s - 1) / (r * r0)
    gdot = 1 - chi2 * c / r
    vv = lincomb(fdot, r0v, gdot, v0v)
    info = {"chi": chi, "alpha": alpha, "f": f, "g": g,
            "fdot": fdot, "gdot": gdot}
    return rv, vv, info


def record_self_checks(r0v, v0v, mu, t, r1, v1, info, record, label):
    """Records the self-checks of the propagation of (r0v, v0v) by t to
    (r1, v1), info as propagate gives it: the drift of energy and of angular
    momentum, the Wronskian f gdot - fdot g - 1 and the residual of the flight
    back, each named after label."""
    en0 = dot(v0v, v0v) / 2 - mu / norm(r0v)
    en1 = dot(v1, v1) / 2 - mu / norm(r1)
    scale = max(dot(v0v, v0v) / 2, mu / norm(r0v), dot(v1, v1) / 2, mu / norm(r1))
    record(label + " energy drift (rel)", abs(en1 - en0) / scale)
    record(label + " ang. momentum drift (rel)", rel_diff(cross(r1, v1), cross(r0v, v0v)))
    record(label + " f*gdot - fdot*g - 1", abs(info["f"] * info["gdot"] - info["fdot"] * info["g"] - 1))
    rb, vb, _ = propagate(r1, v1, mu, -mp.mpf(t))
    record(label + " forward-back residual (rel)", max(rel_diff(rb, r0v), rel_diff(vb, v0v)))


def one_ulp_sensitivity(r0, v0, mu, t, dps):
    """Condition estimate of the flight of the doubles (r0, v0) by t.

    The largest change of the final state, max(|dr|/|r|, |dv|/|v|), when one
    of the inputs rx, ry, rz, vx, vy, vz or t moves up by one unit in the
    last place, worked at dps digits: how far any computation from those
    doubles may fairly be off.
    """
    inputs = list(r0) + list(v0) + [t]
    worst = mp.mpf(0)
    with mp.workdps(dps):
        r1, v1, _ = propagate(r0, v0, mu, t)
        for k in range(len(inputs)):
            moved = list(inputs)
            moved[k] = math.nextafter(moved[k], math.inf)
            r2, v2, _ = propagate(moved[0:3], moved[3:6], mu, moved[6])
            worst = max(worst, rel_diff(r2, r1), rel_diff(v2, v1))
    return worst
