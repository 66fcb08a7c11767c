"""What the tests of the twobody package share: the reference tables, the
C++ batch's own results and a seeded mix of problems."""

import os
import subprocess

import numpy as np
import pytest

EARTH_MU = 398600.4418


def reference_table(name):
    """tests/data/<name> as a dict of columns: numpy arrays, or lists of
    strings for columns that are not numbers."""
    path = os.path.join(os.environ["TWOBODY_REFERENCE_DATA"], name)
    with open(path) as table:
        lines = table.read().splitlines()
    header = lines[0].lstrip("# ").split("\t")
    rows = [line.split("\t") for line in lines[1:] if line and not line.startswith("#")]
    columns = {}
    for k, name in enumerate(header):
        values = [row[k] for row in rows]
        try:
            columns[name] = np.array([float(x) for x in values])
        except ValueError:
            columns[name] = values
    return columns


def stacked(table, *names):
    return np.stack([table[name] for name in names], axis=-1)


def cpp_batch(r, v, t, mu, psi, tmp_path):
    """What the C++ batch gives for flat problems: the states (n, 6), error
    estimates, psi written back, outcomes (0 solved, 1 unsolved, 2 too
    inaccurate) and faults."""
    problems = np.column_stack([r, v, t, mu, psi]).astype(np.float64)
    given = tmp_path / "problems.bin"
    got = tmp_path / "results.bin"
    problems.tofile(given)
    subprocess.run([os.environ["TWOBODY_BATCH_RUNNER"], str(given), str(got)], check=True)
    results = np.fromfile(got).reshape(-1, 10)
    return results[:, :6], results[:, 6], results[:, 7], results[:, 8].astype(int), results[:, 9].astype(int)


def states_around(count, distances, speeds, seed):
    """count states at distances uniform in the range distances, in any
    direction, with speeds uniform in the range speeds times the circular
    speed, in any direction."""
    rng = np.random.default_rng(seed)
    distance = rng.uniform(*distances, (count, 1))
    speed = rng.uniform(*speeds, (count, 1)) * np.sqrt(EARTH_MU / distance)
    r = rng.normal(size=(count, 3))
    v = rng.normal(size=(count, 3))
    return distance * r / np.linalg.norm(r, axis=1, keepdims=True), speed * v / np.linalg.norm(v, axis=1, keepdims=True)


def problem_mix(count, seed=20261225):
    """A seeded mix of ellipses, near-parabolas and hyperbolas at every scale
    over times either way, with edge problems among them: a zero position,
    radial flights, mu of zero and below, t of zero, huge and non-finite
    inputs. Returns r, v (count, 3), t, mu, psi (count,)."""
    rng = np.random.default_rng(seed)

    def directions():
        d = rng.normal(size=(count, 3))
        return d / np.linalg.norm(d, axis=1, keepdims=True)

    distance = 10.0 ** rng.uniform(-3, 9, count)
    mu = np.where(rng.uniform(size=count) < 0.5, EARTH_MU, 10.0 ** rng.uniform(-6, 21, count))
    kind = rng.uniform(size=count)
    speed_factor = np.where(
        kind < 0.5,
        0.05 + 1.35 * rng.uniform(size=count),
        np.where(kind < 0.6, np.sqrt(2.0) * (1 + (rng.uniform(size=count) - 0.5) * 1e-8),
                 1.42 + 8 * rng.uniform(size=count)),
    )
    r = distance[:, None] * directions()
    v = (speed_factor * np.sqrt(mu / distance))[:, None] * directions()
    period = 2 * np.pi * np.sqrt(distance**3 / mu)
    t = np.where(rng.uniform(size=count) < 0.5, -1.0, 1.0) * period * 10.0 ** rng.uniform(-4, 2.3, count)
    psi = np.where(rng.uniform(size=count) < 0.5, 0.0, t / distance * 10.0 ** rng.uniform(-1, 1, count))

    edge = rng.integers(0, 9, count)
    bent = rng.uniform(size=count) < 0.2
    r[bent & (edge == 0)] = 0.0
    radial = bent & (edge == 1)
    v[radial] = r[radial] * (rng.uniform(size=(radial.sum(), 1)) - 0.5) * 1e-3
    mu[bent & (edge == 2)] = 0.0
    mu[bent & (edge == 3)] *= -1.0
    t[bent & (edge == 4)] = 0.0
    psi[bent & (edge == 5)] = 1e300
    t[bent & (edge == 6)] = np.nan
    v[bent & (edge == 7), 2] = np.inf
    r[bent & (edge == 8), 0] *= 1e155
    return r, v, t, mu, psi


@pytest.fixture
def mix():
    return problem_mix(20000)
