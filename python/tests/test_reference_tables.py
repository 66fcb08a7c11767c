"""The reference tables of tests/data (50 digits) through the package's
functions, each value within a multiple of its one-ulp conditioning."""

import numpy as np
import pytest
from conftest import reference_table, stacked

import twobody

EPSILON = np.finfo(np.float64).eps


def relative_state_error(expected, r, v):
    position = np.linalg.norm(r - expected[:, :3], axis=1) / np.linalg.norm(expected[:, :3], axis=1)
    velocity = np.linalg.norm(v - expected[:, 3:], axis=1) / np.linalg.norm(expected[:, 3:], axis=1)
    return np.fmax(position, velocity)


# Each table of flights and how many times its one-ulp condition estimate a
# flight may be off, as the library's own accuracy tests allow.
@pytest.mark.parametrize("table_name, allowance", [
    ("propagation.tsv", 16.0), ("propagation_revolutions.tsv", 16.0), ("propagation_flybys.tsv", 50.0)])
def test_flights_are_as_accurate_as_their_conditioning_allows(table_name, allowance):
    table = reference_table(table_name)
    start = stacked(table, "rx", "ry", "rz", "vx", "vy", "vz")
    got = twobody.propagate(start[:, :3], start[:, 3:], table["t"], table["mu"])
    expected = stacked(table, "px", "py", "pz", "qx", "qy", "qz")
    error = relative_state_error(expected, got.r, got.v)
    allowed = np.fmax(allowance * table["sensitivity"], 4 * EPSILON)
    assert (error <= allowed).all(), np.flatnonzero(error > allowed)
    assert (got.error_estimate >= error).all(), "the estimate is never below the error"


def angle_gap(a, b):
    gap = np.abs(a - b) % 360.0
    return np.fmin(gap, 360.0 - gap)


def test_elements_of_the_hard_states_within_fifty_times_their_conditioning():
    table = reference_table("state_to_elements_hard.tsv")
    bound = table["a"] > 0
    state = stacked(table, "rx", "ry", "rz", "vx", "vy", "vz")[bound]
    got = twobody.state_to_elements(state[:, :3], state[:, 3:], table["mu"][bound])
    for field, column in [("a", "a"), ("e", "e"), ("i", "i"), ("lan", "lan"), ("w", "w"), ("m", "m"),
                          ("true_anom", "nu"), ("eccen_anom", "E"), ("semi_latus_rectum", "p"), ("period", "T")]:
        expected = table[column][bound]
        value = getattr(got, field)
        if field in ("a", "semi_latus_rectum", "period"):
            error = np.abs(value - expected) / np.abs(expected)
            floor = 4 * EPSILON
        elif field == "e":
            error = np.abs(value - expected)
            floor = 4 * EPSILON
        else:
            error = angle_gap(value, expected)
            floor = 4 * EPSILON * 360.0
        allowed = np.fmax(50 * table["cond_" + column][bound], floor)
        assert (error <= allowed).all(), (field, np.flatnonzero(error > allowed))


def test_states_of_mean_anomalies_beyond_a_turn_within_fifty_times_their_conditioning():
    table = reference_table("elements_to_state_mean_anomalies.tsv")
    got = twobody.elements_to_state(*(table[name] for name in ("a", "e", "i", "lan", "w", "m", "mu")))
    expected = stacked(table, "rx", "ry", "rz", "vx", "vy", "vz")
    conditioning = stacked(table, "cond_rx", "cond_ry", "cond_rz", "cond_vx", "cond_vy", "cond_vz")
    size = np.repeat([np.abs(expected[:, :3]).max(axis=1), np.abs(expected[:, 3:]).max(axis=1)], 3, axis=0).T
    allowed = np.fmax(50 * conditioning, 4e-16 * size)
    error = np.abs(np.hstack([got.r, got.v]) - expected)
    assert (error <= allowed).all(), np.argwhere(error > allowed)


def test_kepler_roots_within_the_rounding_of_their_residual():
    table = reference_table("kepler.tsv")
    E = twobody.solve_kepler(table["M_deg"], table["e"])
    slope = 1 - table["e"] * np.cos(np.radians(table["E_deg"]))
    allowed = np.degrees(16 * EPSILON * np.radians(np.abs(table["E_deg"]) + np.abs(table["M_deg"])) / slope)
    assert (np.abs(E - table["E_deg"]) <= allowed).all()
    M = twobody.kepler(table["E_deg"], table["e"])
    assert (np.abs(M - table["M_deg"]) <= 16 * EPSILON * (np.abs(table["E_deg"]) + np.abs(table["M_deg"]))).all()


def test_anomalies_at_the_apsides_within_fifty_times_their_conditioning():
    table = reference_table("anomaly_apsides.tsv")
    to_true = table["direction"] != 0
    got = np.where(to_true,
                   twobody.convert_anomaly(table["x_deg"], table["e"], "eccentric", "true"),
                   twobody.convert_anomaly(table["x_deg"], table["e"], "true", "eccentric"))
    resolution = 4 * EPSILON * np.fmax(np.abs(table["result_deg"]), 1e-300)
    allowed = np.fmax(50 * table["cond_result"], resolution)
    assert (np.abs(got - table["result_deg"]) <= allowed).all()
