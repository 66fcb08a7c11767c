"""Inputs broadcast as NumPy broadcasts them, are converted to float64, and
every result is a C-contiguous float64 (or status and notice) array of the
broadcast shape."""

import numpy as np
import pytest
from conftest import EARTH_MU

import twobody

LEO_R = np.array([7000.0, 100.0, -50.0])
LEO_V = np.array([0.5, 7.5, 1.0])


def test_states_against_times_give_a_grid():
    r = np.stack([LEO_R, 1.5 * LEO_R])[:, None, :]     # (2, 1, 3)
    v = np.stack([LEO_V, LEO_V / np.sqrt(1.5)])[:, None, :]
    t = np.linspace(-3000.0, 3000.0, 5)                   # (5,)
    grid = twobody.propagate(r, v, t, EARTH_MU)
    assert grid.r.shape == grid.v.shape == (2, 5, 3)
    assert grid.error_estimate.shape == grid.status.shape == (2, 5)
    for n in range(2):
        for m in range(5):
            one = twobody.propagate(r[n, 0], v[n, 0], t[m], EARTH_MU)
            assert one.r.shape == (3,) and one.status.shape == ()
            np.testing.assert_array_equal(grid.r[n, m], one.r)
            np.testing.assert_array_equal(grid.v[n, m], one.v)


@pytest.mark.parametrize("result, shape", [
    (lambda: twobody.propagate(LEO_R[None], LEO_V, [[100.0], [200.0]], EARTH_MU), (2, 1)),
    (lambda: twobody.state_to_elements(np.tile(LEO_R, (4, 1))[::2], LEO_V, [EARTH_MU, 1e6]), (2,)),
    (lambda: twobody.elements_to_state(7000.0, [0.0, 0.1, 0.2], 30.0, 40.0, 50.0, [[0.0], [90.0]], EARTH_MU),
     (2, 3)),
])
def test_results_are_contiguous_arrays_of_the_broadcast_shape(result, shape):
    for name, value in result()._asdict().items():
        assert value.flags.c_contiguous, name
        assert value.shape == (shape + (3,) if name in ("r", "v") else shape), name
        assert value.dtype == {"status": np.uint8, "notices": np.uint16}.get(name, np.float64), name


def test_integers_lists_and_single_precision_are_taken_as_doubles():
    single = LEO_V.astype(np.float32)
    converted = twobody.propagate([7000, 100, -50], single, np.int64(1500), np.float32(EARTH_MU))
    as_doubles = twobody.propagate(LEO_R, single.astype(np.float64), 1500.0, np.float64(np.float32(EARTH_MU)))
    np.testing.assert_array_equal(converted.r, as_doubles.r)
    assert converted.r.dtype == np.float64
    ints = twobody.elements_to_state(7000, 0, 30, 40, 50, 60, 398600)
    floats = twobody.elements_to_state(7000.0, 0.0, 30.0, 40.0, 50.0, 60.0, 398600.0)
    np.testing.assert_array_equal(ints.r, floats.r)


def test_strided_and_transposed_inputs_give_the_same_bits():
    rng = np.random.default_rng(5)
    r = LEO_R * rng.uniform(0.9, 1.1, (50, 3))
    v = LEO_V * rng.uniform(0.9, 1.1, (50, 3))
    contiguous = twobody.propagate(r, v, 900.0, EARTH_MU)
    strided = twobody.propagate(np.asfortranarray(r), np.repeat(v, 2, axis=0)[::2], 900.0, EARTH_MU)
    np.testing.assert_array_equal(contiguous.r, strided.r)
    np.testing.assert_array_equal(contiguous.v, strided.v)


def test_psi_broadcasts_and_only_starts_the_solve():
    t = np.array([1000.0, 5000.0])
    free = twobody.propagate(LEO_R, LEO_V, t, EARTH_MU)
    started = twobody.propagate(LEO_R, LEO_V, t, EARTH_MU, psi=t / 7000.0)
    np.testing.assert_allclose(started.r, free.r, rtol=1e-12)


def test_empty_inputs_give_empty_results():
    got = twobody.propagate(np.empty((0, 3)), LEO_V, 100.0, EARTH_MU)
    assert got.r.shape == (0, 3) and got.status.shape == (0,)
