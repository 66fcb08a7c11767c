"""Small 3-vector helpers on tuples of mpmath numbers."""

from mpmath import mp


def vec(xs):
    """Convert an iterable of three numbers (e.g. doubles) to exact mpf values."""
    return tuple(mp.mpf(x) for x in xs)


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def scale(s, a):
    return (s * a[0], s * a[1], s * a[2])


def lincomb(s, a, t, b):
    """Return s*a + t*b."""
    return (s * a[0] + t * b[0], s * a[1] + t * b[1], s * a[2] + t * b[2])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1],
            a[2] * b[0] - a[0] * b[2],
            a[0] * b[1] - a[1] * b[0])


def norm(a):
    return mp.sqrt(dot(a, a))


def rel_diff(a, b):
    """|a - b| / |b| (|a - b| if b is the zero vector)."""
    nb = norm(b)
    d = norm(sub(a, b))
    return d / nb if nb != 0 else d
