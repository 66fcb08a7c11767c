"""Propagates a small catalogue of Earth orbits over a day, in steps of a
minute, and plots their tracks seen from above the pole into a PNG.

Usage: python3 examples/plot_catalogue.py [OUTPUT.png]   (default: catalogue.png)
"""

import sys

import matplotlib

matplotlib.use("Agg")  # files only, no display needed
import matplotlib.pyplot as plt
import numpy as np

import twobody

MU = 398600.4418  # km^3/s^2
EARTH_RADIUS = 6378.137  # km

# name, a (km), e, i, lan, w, m (degrees)
CATALOGUE = [
    ("ISS-like LEO", 6778.0, 0.0005, 51.6, 30.0, 0.0, 0.0),
    ("sun-synchronous", 7078.0, 0.001, 98.2, 120.0, 90.0, 45.0),
    ("GPS-like MEO", 26560.0, 0.01, 55.0, 200.0, 30.0, 180.0),
    ("Molniya", 26600.0, 0.74, 63.4, 270.0, 270.0, 0.0),
    ("geostationary transfer", 24400.0, 0.73, 7.0, 0.0, 180.0, 10.0),
    ("geostationary", 42164.0, 0.0, 0.0, 0.0, 0.0, 0.0),
]


def main(output):
    names = [entry[0] for entry in CATALOGUE]
    a, e, i, lan, w, m = np.array([entry[1:] for entry in CATALOGUE]).T
    start = twobody.elements_to_state(a, e, i, lan, w, m, MU)

    # Every orbit at every minute of the day: (orbits, 1, 3) against (times,)
    # gives (orbits, times, 3), on all cores.
    times = np.arange(0.0, 86400.0 + 1.0, 60.0)
    tracks = twobody.propagate(start.r[:, None, :], start.v[:, None, :], times, MU, threads=0)

    figure, axes = plt.subplots(figsize=(8, 8))
    axes.add_patch(plt.Circle((0.0, 0.0), EARTH_RADIUS, color="tab:blue", alpha=0.3))
    for name, track in zip(names, tracks.r):
        axes.plot(track[:, 0], track[:, 1], linewidth=1.0, label=name)
        axes.plot(track[0, 0], track[0, 1], "o", markersize=3, color="black")
    axes.set_aspect("equal")
    axes.set_xlabel("x (km)")
    axes.set_ylabel("y (km)")
    axes.set_title("A day of a small catalogue, seen from above the north pole")
    axes.legend(loc="upper right", fontsize="small")
    figure.savefig(output, dpi=100)
    worst = np.nanmax(tracks.error_estimate)
    print(f"{output}: {len(names)} orbits x {len(times)} times, largest error estimate {worst:.1e}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "catalogue.png")
