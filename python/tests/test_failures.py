"""One failure policy: a status per element, NaN in what failed, and
errors="raise" (a TwobodyError counting the failures), "warn" (a warning at
the caller's line) or "ignore". Bad arguments are a ValueError or a
TypeError, never a crash."""

import inspect
import warnings

import numpy as np
import pytest
from conftest import EARTH_MU

import twobody

LEO_R = [7000.0, 100.0, -50.0]
LEO_V = [0.5, 7.5, 1.0]

STATUS_OF = {message: code for code, message in twobody.STATUS.items()}


def mixed_batch():
    """Five states, three of which cannot be propagated: a zero position, a
    NaN time and a negative mu."""
    r = np.array([LEO_R, [0.0, 0.0, 0.0], LEO_R, LEO_R, LEO_R])
    t = np.array([100.0, 100.0, np.nan, 100.0, 200.0])
    mu = np.array([EARTH_MU, EARTH_MU, EARTH_MU, -EARTH_MU, EARTH_MU])
    return r, LEO_V, t, mu


def test_each_element_has_its_status_and_failed_ones_are_nan():
    got = twobody.propagate(*mixed_batch(), errors="ignore")
    assert got.status.dtype == np.uint8
    expected = ["computed", "a division by zero", "an input is not a finite number", "mu is not positive",
                "computed"]
    assert [twobody.STATUS[int(code)] for code in got.status] == expected
    failed = got.status != 0
    assert np.isnan(got.r[failed]).all() and np.isnan(got.error_estimate[failed]).all()
    assert np.isfinite(got.r[~failed]).all()


def test_raise_counts_the_failures_per_message():
    r, v, t, mu = mixed_batch()
    mu = np.where(mu < 0, EARTH_MU, mu)
    r[3] = 0.0
    with pytest.raises(twobody.TwobodyError) as raised:
        twobody.propagate(r, v, t, mu)
    error = raised.value
    assert isinstance(error, ValueError)
    assert str(error) == ("2 of 5 states: a division by zero; 1 of 5 states: an input is not a finite number")
    assert error.counts == {"a division by zero": 2, "an input is not a finite number": 1}
    np.testing.assert_array_equal(error.status, error.result.status)
    assert error.result.r.shape == (5, 3)


def test_a_warning_points_at_the_callers_line():
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        line = inspect.currentframe().f_lineno + 1
        got = twobody.propagate(*mixed_batch(), errors="warn")
    assert len(caught) == 1
    assert issubclass(caught[0].category, twobody.TwobodyWarning)
    assert caught[0].filename == __file__ and caught[0].lineno == line
    assert str(caught[0].message).startswith("1 of 5 states: ")
    assert (got.status != 0).sum() == 3


def test_ignore_is_silent():
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        twobody.propagate(*mixed_batch(), errors="ignore")


def test_a_flight_that_rounding_leaves_without_digits_fails():
    # A radial fall through the centre.
    got = twobody.propagate([7000.0, 0.0, 0.0], [-1.0, 0.0, 0.0], 4000.0, EARTH_MU, errors="ignore")
    assert twobody.STATUS[int(got.status)].startswith("rounding leaves")


def test_the_conversions_fail_the_same_way():
    got = twobody.elements_to_state([7000.0, -7000.0, 7000.0], [0.1, 1.5, 0.1], 30.0, 40.0, 50.0, 60.0,
                                    [EARTH_MU, EARTH_MU, 0.0], errors="ignore")
    assert got.status.tolist() == [0, STATUS_OF[twobody.STATUS[9]], STATUS_OF["mu is not positive"]]
    assert np.isnan(got.r[1:]).all()
    with pytest.raises(twobody.TwobodyError, match="1 of 2 states: a division by zero"):
        twobody.state_to_elements([LEO_R, [0.0, 0.0, 0.0]], LEO_V, EARTH_MU)
    with pytest.raises(twobody.TwobodyError, match="1 of 2 anomalies: the orbit is not elliptic"):
        twobody.convert_anomaly([10.0, 20.0], [0.5, 1.5], "mean", "true")
    with pytest.raises(twobody.TwobodyError, match="loses its sine"):
        twobody.kepler(1e12, 0.5)


def test_notices_are_bits_of_the_notices_mapping():
    # An equatorial ellipse (no node either), and a hyperbola away from its
    # periapsis (its elliptic anomalies and period have no meaning).
    got = twobody.state_to_elements([[7000.0, 0.0, 0.0], [7000.0, 100.0, 0.0]], [[0.0, 7.9, 0.0], [2.0, 12.0, 1.0]],
                                    EARTH_MU)
    texts = [[text for bit, text in twobody.NOTICES.items() if int(n) & bit] for n in got.notices]
    assert texts == [["lan is undefined; orbit is equatorial.", "e or node vec is zero; arg of perigee is undefined"],
                     ["pow: DOMAIN error", "acos: DOMAIN error"]]
    assert got.status.tolist() == [0, 0]


@pytest.mark.parametrize("call, error, words", [
    (lambda: twobody.propagate([1.0, 2.0], LEO_V, 1.0, EARTH_MU), ValueError, r"r must have shape \(\.\.\., 3\)"),
    (lambda: twobody.propagate(LEO_R, LEO_V, [1.0, 2.0, 3.0], [1.0, 2.0]), ValueError, "do not broadcast"),
    (lambda: twobody.propagate(LEO_R, LEO_V, "soon", EARTH_MU), TypeError, "t must be an array of real numbers"),
    (lambda: twobody.propagate(LEO_R, [[1, 2, 3], [4, 5]], 1.0, EARTH_MU), ValueError, "v is not an array of numbers"),
    (lambda: twobody.propagate(LEO_R, LEO_V, None, EARTH_MU), TypeError, "t must be an array of real numbers"),
    (lambda: twobody.propagate(LEO_R, LEO_V, 1j, EARTH_MU), TypeError, "complex"),
    (lambda: twobody.propagate(LEO_R, LEO_V, 1.0, EARTH_MU, threads=-1), ValueError, "threads must be 0"),
    (lambda: twobody.propagate(LEO_R, LEO_V, 1.0, EARTH_MU, threads=1.5), TypeError, "threads must be a whole"),
    (lambda: twobody.propagate(LEO_R, LEO_V, 1.0, EARTH_MU, errors="loud"), ValueError, "errors must be"),
    (lambda: twobody.convert_anomaly(1.0, 0.1, "mean", "median"), ValueError, "target must be"),
    # Regression: a kind given as a list failed with "unhashable type: 'list'".
    (lambda: twobody.convert_anomaly(1.0, 0.1, ["mean"], "true"), TypeError, "source must be"),
    (lambda: twobody.elements_to_state(1.0, 0.1, 0, 0, 0, [0, 1], [1, 2, 3]), ValueError, "do not broadcast"),
    # Regression: shapes that broadcast to too many elements were said not
    # to broadcast, and a masked array's hidden values were computed.
    (lambda: twobody.propagate(np.broadcast_to(LEO_R, (2**31, 1, 3)), LEO_V, np.broadcast_to(1.0, (1, 2**33)),
                               EARTH_MU), ValueError, "more elements than an array can hold"),
    (lambda: twobody.propagate(np.ma.masked_greater(LEO_R, 1000.0), LEO_V, 1.0, EARTH_MU), TypeError,
     "r has masked elements"),
])
def test_bad_arguments_are_clear_errors(call, error, words):
    with pytest.raises(error, match=words):
        call()


# Regression: 2 and 13 both meant a mu not above 0. Each meaning has one
# code, the codes after the one left out keeping their numbers.
def test_each_status_meaning_has_one_code():
    assert len(set(twobody.STATUS.values())) == len(twobody.STATUS)
    assert [code for code, text in twobody.STATUS.items() if text.startswith("mu ")] == [2]
    assert twobody.STATUS[14] == "the true anomaly lies beyond the asymptotes of the orbit"


def test_nan_and_negative_mu_everywhere_are_statuses_not_crashes():
    got = twobody.state_to_elements([[np.nan, 1.0, 2.0], LEO_R], LEO_V, [EARTH_MU, -1.0], errors="ignore")
    assert [twobody.STATUS[int(c)] for c in got.status] == ["an input is not a finite number", "mu is not positive"]
    assert np.isnan(got.a).all()
