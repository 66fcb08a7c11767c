"""Kepler's equation, anomaly conversions and state <-> classical elements.

All functions work at the precision in force (mp.dps).  Angles are in
radians unless a name ends in _deg.  Frame: P = Rz(lan) Rx(i) Rz(w) x-hat is
the periapsis direction, Q the direction 90 degrees ahead of it in the
direction of motion.
"""

from mpmath import mp

from vec import vec, add, scale, lincomb, dot, cross, norm



def two_pi():
    return 2 * mp.pi


def wrap_2pi(x):
    """Reduce an angle to [0, 2*pi)."""
    tp = two_pi()
    y = x - tp * mp.floor(x / tp)
    if y >= tp:
        y -= tp
    if y < 0:
        y += tp
    return y


def deg(x):
    return x * 180 / mp.pi


def rad(x_deg):
    return mp.mpf(x_deg) * mp.pi / 180


def _bracketed_newton(func, lo, hi, x, what):
    """Root of an increasing func (returning value, derivative) in [lo, hi]."""
    tol = mp.mpf(10) ** (-(mp.dps - 3))
    for _ in range(2000):
        fx, dfx = func(x)
        if fx == 0:
            return x
        if fx > 0:
            hi = x
        else:
            lo = x
        xn = x - fx / dfx if dfx != 0 else (lo + hi) / 2
        if not (lo < xn < hi):
            xn = (lo + hi) / 2
        done = abs(xn - x) <= tol * max(abs(xn), mp.mpf(1)) or \
            hi - lo <= tol * max(abs(x), mp.mpf(1))
        x = xn
        if done:
            fx, dfx = func(x)
            return x - fx / dfx if dfx != 0 else x
    raise RuntimeError("%s did not converge" % what)


def kepler_ell(m, e):
    """Solve E - e sin E = m for E (any real m, 0 <= e < 1).

    The root lies in [m - e, m + e]; E(-m) = -E(m).
    """
    m, e = mp.mpf(m), mp.mpf(e)
    if e == 0:
        return m
    if m < 0:
        return -kepler_ell(-m, e)
    if m == 0:
        return mp.mpf(0)
    func = lambda x: (x - e * mp.sin(x) - m, 1 - e * mp.cos(x))
    return _bracketed_newton(func, m - e, m + e, m + e * mp.sin(m),
                             "elliptic Kepler equation")


def kepler_hyp(n, e):
    """Solve e sinh H - H = n for H (e > 1)."""
    n, e = mp.mpf(n), mp.mpf(e)
    if n < 0:
        return -kepler_hyp(-n, e)
    if n == 0:
        return mp.mpf(0)
    lo = mp.asinh(n / e)
    hi = mp.asinh(n / (e - 1))
    func = lambda x: (e * mp.sinh(x) - x - n, e * mp.cosh(x) - 1)
    return _bracketed_newton(func, lo, hi, (lo + hi) / 2,
                             "hyperbolic Kepler equation")


def _beta(e):
    return e / (1 + mp.sqrt(1 - e * e))


def ecc_to_true(ea, e):
    """Eccentric -> true anomaly, continuous and monotone in ea.

    nu = E + 2 atan(beta sin E / (1 - beta cos E)), beta = e/(1+sqrt(1-e^2)),
    so nu = E at every multiple of pi and the half-plane is kept.
    """
    b = _beta(mp.mpf(e))
    return ea + 2 * mp.atan(b * mp.sin(ea) / (1 - b * mp.cos(ea)))


def true_to_ecc(nu, e):
    """True -> eccentric anomaly, the inverse of ecc_to_true."""
    b = _beta(mp.mpf(e))
    return nu - 2 * mp.atan(b * mp.sin(nu) / (1 + b * mp.cos(nu)))


def perifocal_basis(cl, sl, ci, si, cw, sw):
    """P, Q of Rz(lan) Rx(i) Rz(w) from the cosines and sines of the angles."""
    p = (cl * cw - sl * sw * ci, sl * cw + cl * sw * ci, sw * si)
    q = (-cl * sw - sl * cw * ci, -sl * sw + cl * cw * ci, cw * si)
    return p, q


def perifocal_basis_deg(i_deg, lan_deg, w_deg):
    """P, Q for angles given in degrees (exact at multiples of 90 degrees)."""
    cs = []
    for x in (lan_deg, i_deg, w_deg):
        u = mp.mpf(x) / 180
        cs += [mp.cospi(u), mp.sinpi(u)]
    return perifocal_basis(*cs)


def perifocal_basis_rad(i, lan, w):
    return perifocal_basis(mp.cos(lan), mp.sin(lan), mp.cos(i), mp.sin(i),
                           mp.cos(w), mp.sin(w))


def state_from_periapsis(rp, e, i, lan, w, nu, mu):
    """State on any conic from periapsis distance rp, e and angles (radians)."""
    rp, e, mu = mp.mpf(rp), mp.mpf(e), mp.mpf(mu)
    pv, qv = perifocal_basis_rad(i, lan, w)
    p = rp * (1 + e)
    c, s = mp.cos(nu), mp.sin(nu)
    r = p / (1 + e * c)
    k = mp.sqrt(mu / p)
    return lincomb(r * c, pv, r * s, qv), lincomb(-k * s, pv, k * (e + c), qv)


def elements_to_state(a, e, i_deg, lan_deg, w_deg, m_deg, mu):
    """State (r, v) of an ellipse from a, e, and angles in degrees."""
    a, e, mu = mp.mpf(a), mp.mpf(e), mp.mpf(mu)
    pv, qv = perifocal_basis_deg(i_deg, lan_deg, w_deg)
    ea = kepler_ell(rad(m_deg), e)
    ce, se = mp.cos(ea), mp.sin(ea)
    b = mp.sqrt(1 - e * e)
    r = a * (1 - e * ce)
    k = mp.sqrt(mu * a) / r
    return (lincomb(a * (ce - e), pv, a * b * se, qv),
            lincomb(-k * se, pv, k * b * ce, qv))


def eccentricity_vector(rv, vv, mu):
    r = norm(rv)
    return scale(1 / mu, lincomb(dot(vv, vv) - mu / r, rv, -dot(rv, vv), vv))


def state_to_elements(rv, vv, mu):
    """Classical elements of an elliptic state, angles in radians.

    Returns a dict with a, e, i, lan, w, m, nu, E, p, T.  lan from the x
    axis to the node vector z x h; w from the node to the eccentricity
    vector in the direction of motion; nu from the eccentricity vector to r.
    Equatorial states (h_x = h_y = 0 exactly) get lan = 0, i = 0 or pi, and
    w the longitude of periapsis counted in the direction of motion.
    """
    rv, vv, mu = vec(rv), vec(vv), mp.mpf(mu)
    r = norm(rv)
    hv = cross(rv, vv)
    h = norm(hv)
    hhat = scale(1 / h, hv)
    ev = eccentricity_vector(rv, vv, mu)
    e = norm(ev)
    a = 1 / (2 / r - dot(vv, vv) / mu)
    if a <= 0 or e >= 1:
        raise ValueError("not an ellipse")
    if hv[0] == 0 and hv[1] == 0:
        i = mp.mpf(0) if hv[2] > 0 else mp.pi
        lan = mp.mpf(0)
        sgn = 1 if hv[2] > 0 else -1
        w = wrap_2pi(mp.atan2(sgn * ev[1], ev[0]))
    else:
        i = mp.atan2(mp.hypot(hv[0], hv[1]), hv[2])
        nv = (-hv[1], hv[0], mp.mpf(0))
        lan = wrap_2pi(mp.atan2(nv[1], nv[0]))
        w = wrap_2pi(mp.atan2(dot(cross(nv, ev), hhat), dot(nv, ev)))
    nu = wrap_2pi(mp.atan2(dot(cross(ev, rv), hhat), dot(ev, rv)))
    ea = wrap_2pi(true_to_ecc(nu, e))
    m = wrap_2pi(ea - e * mp.sin(ea))
    p = h * h / mu
    period = two_pi() * mp.sqrt(a ** 3 / mu)
    return {"a": a, "e": e, "i": i, "lan": lan, "w": w, "m": m, "nu": nu,
            "E": ea, "p": p, "T": period}
