"""Propagation of chunked dask arrays of states, each chunk through the
batch, on whatever scheduler dask uses (a dask.distributed cluster, or the
threads of this process).

    import dask.array as da
    import twobody.dask
    r = da.from_array(r_numpy, chunks=(250_000, 3))
    v = da.from_array(v_numpy, chunks=(250_000, 3))
    later = twobody.dask.propagate(r, v, 600.0, 398600.4418)
    r_later, v_later, estimate, status = dask.compute(*later)

The results are, bit for bit, what twobody.propagate gives for the whole
arrays in one process.
"""

import dask.array as da
import numpy as np

import twobody

_COLUMNS = 8  # r (3), v (3), the error estimate and the status, side by side


def _propagate_chunk(r, v, t, mu, psi, threads):
    got = twobody.propagate(r, v, t[:, 0], mu[:, 0], psi=psi[:, 0], threads=threads, errors="ignore")
    return np.column_stack([got.r, got.v, got.error_estimate, got.status.astype(np.float64)])


def _reals(name, value):
    """value as a dask array of float64, or a TypeError naming it, as the
    NumPy entry points refuse what is not real numbers ("600", None, 1j)."""
    array = da.asarray(value)
    if array.dtype.kind not in "iuf":
        raise TypeError(f"{name} must be an array of real numbers, not of {array.dtype}")
    return array.astype(np.float64)


def _per_state(name, value, rows):
    """value (a number or an array of one per state) as an (n, 1) dask array
    chunked as the states are."""
    array = _reals(name, value)
    if array.ndim > 1:
        raise ValueError(f"{name} must be a number or one number per state")
    return da.broadcast_to(array, (sum(rows),)).rechunk((rows,))[:, None]


def propagate(r, v, t, mu, *, psi=None, threads=1):
    """twobody.propagate over chunked dask arrays of states.

    Inputs: r (length) and v (length/time), dask arrays (or arrays dask
    takes) of shape (n, 3), chunked along their first axis; t (time), mu
    (length^3/time^2) and psi (time/length), numbers or arrays of n;
    threads, the threads= of each chunk's call.
    Returns a Propagation of dask arrays, to be computed: r, v, the error
    estimate and the status, as twobody.propagate gives them.
    Failure: a failed state has a non-zero status and NaN, as with
    errors="ignore" (test the status, or use twobody.STATUS); r and v of
    other shapes, or t, mu or psi of more than one axis, raise ValueError;
    any of them not of real numbers (strings, complex numbers) TypeError,
    as twobody.propagate refuses them.
    Notes:
    1. Each chunk goes through the batch as a whole; the results are, bit
       for bit, those of twobody.propagate on the whole arrays.
    """
    r = _reals("r", r)
    v = _reals("v", v)
    if r.ndim != 2 or r.shape[1] != 3 or v.shape != r.shape:
        raise ValueError(f"r and v must both have shape (n, 3), not {r.shape} and {v.shape}")
    rows = r.chunks[0]
    r = r.rechunk((rows, 3))
    v = v.rechunk((rows, 3))
    columns = [_per_state(name, value, rows) for name, value in (("t", t), ("mu", mu), ("psi", 0.0 if psi is None else psi))]
    packed = da.map_blocks(_propagate_chunk, r, v, *columns, threads=threads, dtype=np.float64,
                           chunks=(rows, (_COLUMNS,)))
    return twobody.Propagation(packed[:, 0:3], packed[:, 3:6], packed[:, 6], packed[:, 7].astype(np.uint8))
