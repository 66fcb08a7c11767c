"""The public functions: inputs checked and broadcast, the compiled routines
called on flat views, results shaped back and the failure policy applied."""

import operator
import warnings
from collections import namedtuple
from types import MappingProxyType

import numpy as np

from . import _twobody

STATUS = MappingProxyType({code: text for code, text in enumerate(_twobody.STATUS_MESSAGES) if text})
"""The status codes of every element (uint8) and what each means; 0 is
success. Each meaning has one code; 13 is not used."""

NOTICES = MappingProxyType(dict(_twobody.NOTICE_TEXTS))
"""The bits of a notices array and the line each stands for."""

Propagation = namedtuple("Propagation", "r v error_estimate status")
Elements = namedtuple(
    "Elements", "a e i lan w m true_anom eccen_anom semi_latus_rectum period notices status"
)
State = namedtuple("State", "r v notices status")

_ANOMALIES = {"mean": 0, "eccentric": 1, "true": 2}
_POLICIES = ("raise", "warn", "ignore")


class TwobodyError(ValueError):
    """Some elements of a call failed (errors="raise").

    counts maps each status message to the number of elements that failed
    with it; status is the whole status array and result the whole result,
    NaN where an element failed.
    """

    def __init__(self, message, counts, status, result):
        super().__init__(message)
        self.counts = counts
        self.status = status
        self.result = result


class TwobodyWarning(UserWarning):
    """Some elements of a call failed (errors="warn")."""


TwobodyError.__module__ = TwobodyWarning.__module__ = "twobody"


def _reals(name, value):
    """value as an array of float64, or a TypeError or ValueError naming it."""
    if np.ma.isMaskedArray(value) and np.ma.getmaskarray(value).any():
        # np.asarray would drop the mask and compute the hidden values.
        raise TypeError(f"{name} has masked elements: fill them first, e.g. np.ma.filled({name}, np.nan)")
    try:
        array = np.asarray(value)
    except (ValueError, TypeError) as exc:
        raise ValueError(f"{name} is not an array of numbers: {exc}") from None
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{name} must be an array of real numbers, not of {array.dtype}")
    return array.astype(np.float64, copy=False)


def _vectors(name, value):
    array = _reals(name, value)
    if array.ndim == 0 or array.shape[-1] != 3:
        raise ValueError(f"{name} must have shape (..., 3), not {array.shape}")
    return array


def _sizes_agree(shapes):
    """Whether shapes broadcast together: on each axis, counted from the
    last, one size besides 1 at most."""
    for axis in range(1, max(map(len, shapes), default=0) + 1):
        if len({shape[-axis] for shape in shapes if len(shape) >= axis} - {1}) > 1:
            return False
    return True


def _broadcast_shape(named_shapes):
    try:
        return np.broadcast_shapes(*(shape for _, shape in named_shapes))
    except ValueError:
        listed = ", ".join(f"{name} {shape}" for name, shape in named_shapes)
        if _sizes_agree([shape for _, shape in named_shapes]):
            raise ValueError(f"the shapes broadcast to more elements than an array can hold: {listed}") from None
        raise ValueError(f"the shapes do not broadcast together: {listed}") from None


def _flat(array, shape, width=None):
    """array broadcast to shape (and its last axis of width), as a flat view
    where NumPy can give one."""
    if width is None:
        return np.broadcast_to(array, shape).reshape(-1)
    return np.broadcast_to(array, shape + (width,)).reshape(-1, width)


def _policy(errors):
    if errors not in _POLICIES:
        raise ValueError(f'errors must be "raise", "warn" or "ignore", not {errors!r}')
    return errors


def _apply_policy(errors, status, noun, result):
    """Raises or warns, as errors says, when an element failed. Called
    straight from a public function, so that a warning points at the line
    that called it."""
    if errors == "ignore" or not status.any():
        return
    codes, counts = np.unique(status[status != 0], return_counts=True)
    by_message = {STATUS[int(code)]: int(count) for code, count in zip(codes, counts)}
    ordered = sorted(by_message.items(), key=lambda item: -item[1])
    message = "; ".join(f"{count} of {status.size} {noun}: {text}" for text, count in ordered)
    if errors == "raise":
        raise TwobodyError(message, by_message, status, result)
    warnings.warn(message, TwobodyWarning, stacklevel=3)


def _threads(threads):
    try:
        count = operator.index(threads)
    except TypeError:
        raise TypeError(f"threads must be a whole number, not {threads!r}") from None
    if count < 0:
        raise ValueError(f"threads must be 0 (one for each core) or more, not {count}")
    return min(count, 1024)


def propagate(r, v, t, mu, *, psi=None, threads=1, errors="raise"):
    """The states at times t after the states (r, v) under mu, each by
    propagate_universal of the C++ library.

    Inputs: r (length) and v (length/time) of shape (..., 3); t (time), mu
    (length^3/time^2) and psi (time/length, the starting estimate of the
    universal anomaly; 0 by default: the routine chooses), which broadcast
    with r[..., 0] and v[..., 0]; threads, how many threads share the work
    (0: one for each core).
    Returns Propagation(r, v, error_estimate, status): r and v of the
    broadcast shape and 3, the error estimate (relative to the state) and
    the status of the broadcast shape.
    Failure: an element that fails has a non-zero status (STATUS says why)
    and NaN outputs; errors="raise" then raises a TwobodyError, "warn" warns
    a TwobodyWarning, "ignore" returns the result as it is. Arguments of the
    wrong type, dtype or shape raise TypeError or ValueError.
    Notes:
    1. Each element is its own problem: psi is not carried from one to the
       next, and the result is the same, bit for bit, for any threads.
    """
    errors = _policy(errors)
    threads = _threads(threads)
    r = _vectors("r", r)
    v = _vectors("v", v)
    t = _reals("t", t)
    mu = _reals("mu", mu)
    psi = np.zeros(()) if psi is None else _reals("psi", psi)
    shape = _broadcast_shape(
        [("r", r.shape[:-1]), ("v", v.shape[:-1]), ("t", t.shape), ("mu", mu.shape), ("psi", psi.shape)]
    )
    r_out, v_out, estimate, status = _twobody.propagate(
        _flat(r, shape, 3), _flat(v, shape, 3), _flat(t, shape), _flat(mu, shape), _flat(psi, shape), threads
    )
    result = Propagation(
        r_out.reshape(shape + (3,)), v_out.reshape(shape + (3,)), estimate.reshape(shape), status.reshape(shape)
    )
    _apply_policy(errors, result.status, "states", result)
    return result


def state_to_elements(r, v, mu, *, threads=1, errors="raise"):
    """The classical elements of the states (r, v) under mu, as rv2elem
    computes them.

    Inputs: r (length) and v (length/time) of shape (..., 3); mu
    (length^3/time^2), which broadcasts with r[..., 0] and v[..., 0];
    threads as for propagate.
    Returns Elements(a, e, i, lan, w, m, true_anom, eccen_anom,
    semi_latus_rectum, period, notices, status), arrays of the broadcast
    shape: a and p in length, the angles in degrees, the period in time.
    Failure: a failed element has a non-zero status and NaN outputs;
    errors= and arguments of the wrong type or shape as for propagate.
    Notes:
    1. notices holds the bits of NOTICES for the notices and math-function
       lines of each state: a parabolic, equatorial or circular orbit, the
       elliptic anomalies of a hyperbola (which have no meaning there).
    """
    errors = _policy(errors)
    threads = _threads(threads)
    r = _vectors("r", r)
    v = _vectors("v", v)
    mu = _reals("mu", mu)
    shape = _broadcast_shape([("r", r.shape[:-1]), ("v", v.shape[:-1]), ("mu", mu.shape)])
    values, notices, status = _twobody.state_to_elements(_flat(r, shape, 3), _flat(v, shape, 3), _flat(mu, shape),
                                                         threads)
    columns = [np.ascontiguousarray(values[:, k]).reshape(shape) for k in range(10)]
    result = Elements(*columns, notices.reshape(shape), status.reshape(shape))
    _apply_policy(errors, result.status, "states", result)
    return result


def elements_to_state(a, e, i, lan, w, m, mu, *, threads=1, errors="raise"):
    """The states of elliptic elements under mu, as elem2rv computes them.

    Inputs: a (length), e, i, lan, w and m (degrees), mu (length^3/time^2),
    which broadcast together, as state_to_elements gives them; threads as
    for propagate.
    Returns State(r, v, notices, status): r (length) and v (length/time) of
    the broadcast shape and 3, notices and status of the broadcast shape.
    Failure: a failed element has a non-zero status and NaN outputs;
    errors= and arguments of the wrong type or shape as for propagate.
    Notes:
    1. A set that is not elliptic (e >= 1 or a <= 0) fails with its own
       status.
    """
    errors = _policy(errors)
    threads = _threads(threads)
    named = [(name, _reals(name, value)) for name, value in
             (("a", a), ("e", e), ("i", i), ("lan", lan), ("w", w), ("m", m), ("mu", mu))]
    shape = _broadcast_shape([(name, value.shape) for name, value in named])
    elements = np.stack([_flat(value, shape) for _, value in named[:6]], axis=-1)
    r_out, v_out, notices, status = _twobody.elements_to_state(elements, _flat(named[6][1], shape), threads)
    result = State(r_out.reshape(shape + (3,)), v_out.reshape(shape + (3,)), notices.reshape(shape),
                   status.reshape(shape))
    _apply_policy(errors, result.status, "element sets", result)
    return result


def _convert(x, e, source, target):
    kinds = []
    for name, kind in (("source", source), ("target", target)):
        if not isinstance(kind, str):
            raise TypeError(f'{name} must be "mean", "eccentric" or "true" (a str), not {kind!r}')
        if kind not in _ANOMALIES:
            raise ValueError(f'{name} must be "mean", "eccentric" or "true", not {kind!r}')
        kinds.append(_ANOMALIES[kind])
    x = _reals("x", x)
    e = _reals("e", e)
    shape = _broadcast_shape([("x", x.shape), ("e", e.shape)])
    values, status = _twobody.convert_anomaly(_flat(x, shape), _flat(e, shape), *kinds)
    return values.reshape(shape), status.reshape(shape)


def convert_anomaly(x, e, source, target, *, errors="raise"):
    """The anomalies x of ellipses of eccentricity e, of the kind source, as
    anomalies of the kind target.

    Inputs: x (degrees) and e (0 <= e < 1), which broadcast together;
    source and target, each "mean", "eccentric" or "true".
    Returns the anomalies (degrees), of the broadcast shape.
    Failure: a failed element has a non-zero status and NaN outputs;
    errors= and arguments of the wrong type or shape as for propagate.
    Notes:
    1. Mean to eccentric solves Kepler's equation as elem2rv does; eccentric
       to mean is Kepler's equation; true and eccentric convert as anomaly
       does.
    """
    errors = _policy(errors)
    values, status = _convert(x, e, source, target)
    _apply_policy(errors, status, "anomalies", values)
    return values


def kepler(E, e, *, errors="raise"):
    """Kepler's equation: the mean anomaly E - e sin E of the eccentric
    anomaly E.

    Inputs: E (degrees) and e (0 <= e < 1), which broadcast together.
    Returns the mean anomalies (degrees), of the broadcast shape.
    Failure: a failed element has a non-zero status and NaN outputs;
    errors= and arguments of the wrong type or shape as for propagate.
    """
    return convert_anomaly(E, e, "eccentric", "mean", errors=errors)


def solve_kepler(M, e, *, errors="raise"):
    """The eccentric anomaly that solves Kepler's equation for the mean
    anomaly M, as elem2rv solves it.

    Inputs: M (degrees) and e (0 <= e < 1), which broadcast together.
    Returns the eccentric anomalies (degrees), of the broadcast shape.
    Failure: a failed element has a non-zero status and NaN outputs;
    errors= and arguments of the wrong type or shape as for propagate.
    """
    return convert_anomaly(M, e, "mean", "eccentric", errors=errors)


def _conic(routine, x_name, x, e, errors):
    errors = _policy(errors)
    x = _reals(x_name, x)
    e = _reals("e", e)
    shape = _broadcast_shape([(x_name, x.shape), ("e", e.shape)])
    values, status = routine(_flat(x, shape), _flat(e, shape))
    values = values.reshape(shape)
    _apply_policy(errors, status.reshape(shape), "anomalies", values)
    return values


def conic_anomaly_of_true(nu, e, *, errors="raise"):
    """The anomaly of the conic's own kind of the true anomaly nu: the
    eccentric anomaly E of an ellipse, D = tan(nu/2) on a parabola, the
    hyperbolic anomaly F of a hyperbola.

    Inputs: nu (radians) and e (e >= 0), which broadcast together.
    Returns the anomalies (radians; D a pure number), of the broadcast shape.
    Failure: a failed element has a non-zero status and NaN outputs;
    errors= and arguments of the wrong type or shape as for propagate.
    Notes:
    1. A true anomaly the conic never reaches (beyond the asymptotes of a
       parabola or hyperbola) fails.
    """
    return _conic(_twobody.conic_anomaly_of_true, "nu", nu, e, errors)


def true_anomaly_of_conic(x, e, *, errors="raise"):
    """The true anomaly of the anomaly x of the conic's own kind (E, D or F).

    Inputs: x (radians; D a pure number) and e (e >= 0), which broadcast
    together.
    Returns the true anomalies (radians, in [-pi, pi]), of the broadcast
    shape.
    Failure: a failed element has a non-zero status and NaN outputs;
    errors= and arguments of the wrong type or shape as for propagate.
    """
    return _conic(_twobody.true_anomaly_of_conic, "x", x, e, errors)


def mean_anomaly_of_conic(x, e, *, errors="raise"):
    """Kepler's equation of every conic: the mean anomaly (M = E - e sin E,
    Barker's B = D + D^3/3, N = e sinh F - F) of the anomaly x of the
    conic's own kind.

    Inputs: x (radians; D a pure number) and e (e >= 0), which broadcast
    together.
    Returns the mean anomalies (radians; B a pure number), of the broadcast
    shape.
    Failure: a failed element has a non-zero status and NaN outputs;
    errors= and arguments of the wrong type or shape as for propagate.
    """
    return _conic(_twobody.mean_anomaly_of_conic, "x", x, e, errors)


def conic_anomaly_of_mean(mean, e, *, errors="raise"):
    """Kepler's equation of every conic solved: the anomaly of the conic's
    own kind (E, D or F) whose mean anomaly is mean.

    Inputs: mean (radians; Barker's B a pure number) and e (e >= 0), which
    broadcast together.
    Returns the anomalies (radians; D a pure number), of the broadcast shape.
    Failure: a failed element has a non-zero status and NaN outputs;
    errors= and arguments of the wrong type or shape as for propagate.
    """
    return _conic(_twobody.conic_anomaly_of_mean, "mean", mean, e, errors)
