"""The anomalies of every conic (radians): round trips through the
conic's own anomaly and its mean anomaly on ellipses, the parabola and
hyperbolas, and their failures as statuses."""

import numpy as np
import pytest

import twobody

EPSILON = np.finfo(np.float64).eps


@pytest.mark.parametrize("e", [0.0, 0.3, 0.99, 1.0, 1.01, 3.0])
def test_true_anomaly_through_the_conics_own_and_mean_anomalies_and_back(e):
    limit = np.pi if e < 1 else np.arccos(-1 / e)
    nu = np.linspace(-0.999 * limit, 0.999 * limit, 401)
    x = twobody.conic_anomaly_of_true(nu, e)
    mean = twobody.mean_anomaly_of_conic(x, e)
    x_back = twobody.conic_anomaly_of_mean(mean, e)
    nu_back = twobody.true_anomaly_of_conic(x_back, e)
    assert np.all(np.diff(mean) > 0), "the mean anomaly grows with the true anomaly"
    np.testing.assert_allclose(x_back, x, rtol=1e-9, atol=1e-12)
    np.testing.assert_allclose(nu_back, nu, rtol=1e-9, atol=1e-12)


def test_the_mean_anomaly_of_an_ellipse_is_keplers_equation():
    E = np.linspace(-3.0, 3.0, 61)
    e = 0.4
    np.testing.assert_allclose(twobody.mean_anomaly_of_conic(E, e), E - e * np.sin(E), rtol=0, atol=8 * EPSILON)
    np.testing.assert_allclose(twobody.kepler(np.degrees(E), e), np.degrees(E - e * np.sin(E)), atol=1e-12)


def test_failures_are_statuses():
    got = twobody.conic_anomaly_of_true(np.array([3.0, 3.0, 0.5, np.nan]), np.array([2.0, -0.5, 0.5, 0.5]),
                                        errors="ignore")
    assert np.isnan(got[[0, 1, 3]]).all() and np.isfinite(got[2])
    with pytest.raises(twobody.TwobodyError) as raised:
        twobody.conic_anomaly_of_true([3.0, 3.0], [2.0, -0.5])
    assert raised.value.counts == {"the true anomaly lies beyond the asymptotes of the orbit": 1,
                                   "the eccentricity is below 0": 1}
