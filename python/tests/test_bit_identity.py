"""Every result of the package is, bit for bit, what the C++ library gives:
the batch for propagate, the twobody command's conversions for the rest,
whatever the number of threads."""

import os
import subprocess

import numpy as np
import pytest
from conftest import EARTH_MU, cpp_batch, states_around

import twobody


def bits(x):
    return np.ascontiguousarray(x, dtype=np.float64).view(np.uint64)


def test_propagate_gives_the_cpp_batch_bit_for_bit(mix, tmp_path):
    r, v, t, mu, psi = mix
    got = twobody.propagate(r, v, t, mu, psi=psi, errors="ignore")
    states, estimates, _, outcomes, faults = cpp_batch(r, v, t, mu, psi, tmp_path)

    valid_inputs = np.isfinite(np.column_stack([r, v, t, mu])).all(axis=1) & (mu > 0)
    cpp_good = valid_inputs & (outcomes == 0) & (faults == 0) & np.isfinite(states).all(axis=1)
    np.testing.assert_array_equal(got.status == 0, cpp_good)
    assert 0.5 * len(t) < cpp_good.sum() < len(t), "the mix holds solved and failed problems"

    np.testing.assert_array_equal(bits(got.r[cpp_good]), bits(states[cpp_good, :3]))
    np.testing.assert_array_equal(bits(got.v[cpp_good]), bits(states[cpp_good, 3:]))
    np.testing.assert_array_equal(bits(got.error_estimate[cpp_good]), bits(estimates[cpp_good]))
    failed = ~cpp_good
    assert np.isnan(got.r[failed]).all() and np.isnan(got.v[failed]).all()
    assert np.isnan(got.error_estimate[failed]).all()


@pytest.mark.parametrize("call", [
    lambda r, v, t, mu, psi, threads: twobody.propagate(r, v, t, mu, psi=psi, threads=threads, errors="ignore"),
    lambda r, v, t, mu, psi, threads: twobody.state_to_elements(r, v, mu, threads=threads, errors="ignore"),
    lambda r, v, t, mu, psi, threads: twobody.elements_to_state(
        np.abs(r[:, 0]), np.abs(v[:, 0]) % 1, r[:, 1], r[:, 2], v[:, 1], t, mu, threads=threads, errors="ignore"),
])
def test_the_number_of_threads_changes_no_bit(mix, call):
    one = call(*mix, threads=1)
    for threads in (2, 3, 0):
        other = call(*mix, threads=threads)
        for name, value in other._asdict().items():
            np.testing.assert_array_equal(value.view(np.uint8), getattr(one, name).view(np.uint8), err_msg=name)


def command(*arguments, lines):
    """The csv rows that the twobody command writes for the records lines."""
    run = subprocess.run([os.environ["TWOBODY_COMMAND"], *arguments, "--format", "csv"],
                         input="\n".join(lines) + "\n", capture_output=True, text=True, check=True)
    rows = run.stdout.splitlines()[1:]
    return np.array([[float(x) for x in row.split(",")[:-1]] for row in rows])


def shortest(values):
    return [" ".join(repr(float(x)) for x in row) for row in values]


def test_state_to_elements_and_back_give_what_the_command_gives():
    r, v = states_around(500, (6600.0, 50000.0), (0.75, 1.3), seed=7)  # ellipses
    got = twobody.state_to_elements(r, v, EARTH_MU)
    expected = command("elements", "--mu", repr(EARTH_MU), lines=shortest(np.hstack([r, v])))
    values = np.column_stack(got[:10])
    # The command's columns beyond rv2elem's (the time from periapsis and
    # the conic's anomalies) are not the package's.
    np.testing.assert_array_equal(bits(values), bits(expected[:, :10]))

    elements = values[:, :6]
    back = twobody.elements_to_state(*elements.T, EARTH_MU)
    expected_back = command("state", "--mu", repr(EARTH_MU), lines=shortest(elements))
    np.testing.assert_array_equal(bits(np.hstack([back.r, back.v])), bits(expected_back))


@pytest.mark.parametrize("source, target", [("mean", "true"), ("true", "mean"), ("eccentric", "mean"),
                                            ("mean", "eccentric"), ("true", "eccentric")])
def test_anomalies_are_what_the_command_gives(source, target):
    # The command writes angles in [0, 360), as the conversions give them for
    # angles there.
    x = np.random.default_rng(3).uniform(0.0, 360.0, 200)
    for e in (0.0, 0.3, 0.97):
        got = twobody.convert_anomaly(x, e, source, target)
        expected = command("anomaly", "--e", repr(e), "--from", source, "--to", target, lines=[repr(a) for a in x])
        np.testing.assert_array_equal(bits(got), bits(expected[:, 1]))
