"""1,000,000 LEO-like states propagated by twobody.propagate from Python and
by the C++ batch (batch_timer) on the same states, in interleaved rounds:
the medians of the time per state, and their ratio in each round."""

import argparse
import os
import statistics
import subprocess
import tempfile
import time

import numpy as np

import twobody

MU = 398600.4418


def leo_states(count, seed=20261225):
    """Radius 6600 to 7600 km, any direction, within 3% of the circular speed."""
    rng = np.random.default_rng(seed)
    distance = rng.uniform(6600.0, 7600.0, (count, 1))
    speed = rng.uniform(0.97, 1.03, (count, 1)) * np.sqrt(MU / distance)
    r = rng.normal(size=(count, 3))
    v = rng.normal(size=(count, 3))
    return distance * r / np.linalg.norm(r, axis=1, keepdims=True), speed * v / np.linalg.norm(v, axis=1, keepdims=True)


def cpp_seconds(timer, problems, threads, repetitions):
    run = subprocess.run([timer, problems, str(threads), str(repetitions)], capture_output=True, text=True,
                         check=True)
    return statistics.median(float(line) for line in run.stdout.split())


def python_seconds(r, v, t, threads, repetitions):
    times = []
    for _ in range(repetitions):
        start = time.perf_counter()
        twobody.propagate(r, v, t, MU, threads=threads)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--timer", required=True)
    parser.add_argument("--states", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--threads", default="1,2,4,8")
    options = parser.parse_args()
    thread_counts = [int(x) for x in options.threads.split(",")]

    r, v = leo_states(options.states)
    t = np.full(options.states, 1576.780105)
    with tempfile.TemporaryDirectory() as work:
        problems = os.path.join(work, "problems.bin")
        np.column_stack([r, v, t, np.full_like(t, MU), np.zeros_like(t)]).tofile(problems)
        results = {(way, n): [] for way in ("C++", "Python") for n in thread_counts}
        ratios = {n: [] for n in thread_counts}
        for _ in range(options.rounds):
            for n in thread_counts:
                cpp = cpp_seconds(options.timer, problems, n, options.repetitions)
                py = python_seconds(r, v, t, n, options.repetitions)
                results["C++", n].append(cpp)
                results["Python", n].append(py)
                ratios[n].append(py / cpp)

    per_state = 1e9 / options.states
    print(f"{options.states} LEO-like states, t 1576.780105, {options.rounds} rounds of "
          f"{options.repetitions}: median ns per state (lowest)")
    print(f"{'threads':>8} {'C++ batch':>16} {'Python':>16} {'ratio':>7} {'speed-up (Python)':>18}")
    base = statistics.median(results["Python", thread_counts[0]])
    for n in thread_counts:
        cpp, py = results["C++", n], results["Python", n]
        print(f"{n:>8} {statistics.median(cpp) * per_state:>9.1f} ({min(cpp) * per_state:5.1f})"
              f" {statistics.median(py) * per_state:>9.1f} ({min(py) * per_state:5.1f})"
              f" {statistics.median(ratios[n]):>7.3f} {base / statistics.median(py):>18.2f}")


if __name__ == "__main__":
    main()
