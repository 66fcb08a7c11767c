"""The dask recipe on a local cluster of two worker processes, on the
loopback interface only: chunks propagated there are, bit for bit, what one
process gives for the whole arrays."""

import dask
import dask.array as da
import numpy as np
import pytest
from conftest import EARTH_MU, states_around
from dask.distributed import Client, LocalCluster

import twobody
import twobody.dask


def leo_states(count, seed=11):
    return states_around(count, (6600.0, 7600.0), (0.97, 1.03), seed)


def test_a_local_cluster_gives_the_bits_of_one_process():
    r, v = leo_states(100_000)
    t = np.linspace(-6000.0, 6000.0, len(r))
    r[123] = 0.0  # one state that fails on its worker
    expected = twobody.propagate(r, v, t, EARTH_MU, errors="ignore")

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                      dashboard_address=None, worker_dashboard_address=None, timeout=60) as cluster, \
            Client(cluster, timeout=60) as client:
        assert all(address.startswith("tcp://127.0.0.1:") for address in client.scheduler_info()["workers"])
        later = twobody.dask.propagate(da.from_array(r, chunks=(12_500, 3)), da.from_array(v, chunks=(12_500, 3)),
                                       da.from_array(t, chunks=12_500), EARTH_MU)
        futures = client.compute(list(later))
        got = [future.result(timeout=120) for future in futures]
        ran_on = {worker for worker, keys in client.has_what().items() if keys}
        assert len(ran_on) == 2, "both workers hold results"

    for name, value, wanted in zip(twobody.Propagation._fields, got, expected):
        np.testing.assert_array_equal(value.view(np.uint8), wanted.view(np.uint8), err_msg=name)
    assert twobody.STATUS[int(got[3][123])] == "a division by zero"


def test_the_recipe_runs_on_the_threads_of_one_process_too():
    r, v = leo_states(1000)
    with dask.config.set(scheduler="threads"):
        got = dask.compute(*twobody.dask.propagate(da.from_array(r, chunks=(300, 3)), da.from_array(v, chunks=(300, 3)),
                                                   1500.0, EARTH_MU, psi=np.zeros(len(r))))
    expected = twobody.propagate(r, v, 1500.0, EARTH_MU)
    np.testing.assert_array_equal(got[0], expected.r)
    np.testing.assert_array_equal(got[2], expected.error_estimate)


# Regression: t="600" was converted to 600.0, where twobody.propagate refuses
# a string; the recipe refuses what the NumPy entry points refuse.
@pytest.mark.parametrize("name, r, t", [
    ("t", None, "600"),
    ("t", None, 1j),
    ("r", np.array([["7000", "0", "0"]]), 600.0),
])
def test_the_recipe_refuses_what_is_not_real_numbers(name, r, t):
    states, v = leo_states(3)
    r = states if r is None else r
    with pytest.raises(TypeError, match=f"{name} must be an array of real numbers"):
        twobody.propagate(r, v[: len(r)], t, EARTH_MU)
    with pytest.raises(TypeError, match=f"{name} must be an array of real numbers"):
        twobody.dask.propagate(da.from_array(r), da.from_array(v[: len(r)]), t, EARTH_MU)
