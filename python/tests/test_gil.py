"""The compiled work runs without the GIL: another Python thread makes
progress during a long call."""

import threading
import time

import numpy as np
import pytest
from conftest import EARTH_MU

import twobody

COUNT = 1_000_000
R = np.tile([7000.0, 100.0, -50.0], (COUNT, 1))
V = np.tile([0.5, 7.5, 1.0], (COUNT, 1))


class Counter:
    """A thread that counts as fast as it can until stopped."""

    def __init__(self):
        self.count = 0
        self.running = True
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        while self.running:
            self.count += 1

    def steps_during(self, seconds_or_call):
        start_count, start = self.count, time.perf_counter()
        if callable(seconds_or_call):
            seconds_or_call()
        else:
            time.sleep(seconds_or_call)
        return self.count - start_count, time.perf_counter() - start

    def stop(self):
        self.running = False
        self.thread.join()


@pytest.mark.parametrize("call", [
    lambda: twobody.propagate(R, V, 1576.780105, EARTH_MU),
    lambda: twobody.state_to_elements(R, V, EARTH_MU),
    lambda: twobody.elements_to_state(7000.0, 0.1, 30.0, 40.0, 50.0, np.linspace(0, 360, COUNT), EARTH_MU),
])
def test_another_thread_runs_during_a_long_call(call):
    counter = Counter()
    try:
        idle_steps, idle_time = counter.steps_during(0.05)
        steps, seconds = counter.steps_during(call)
    finally:
        counter.stop()
    # Holding the GIL, the call would let the counter run only in the
    # switch intervals (5 ms) of its few Python lines, a few percent of it;
    # without, it runs as fast as a core left to it allows.
    assert seconds > 0.03
    assert steps / seconds > 0.15 * idle_steps / idle_time
