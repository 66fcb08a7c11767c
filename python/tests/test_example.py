"""The example script propagates its catalogue over a day and writes the
plot as a PNG."""

import os
import subprocess
import sys

EXAMPLE = os.path.join(os.environ["TWOBODY_REFERENCE_DATA"], "..", "..", "examples", "plot_catalogue.py")


def test_the_example_writes_its_png(tmp_path):
    output = tmp_path / "catalogue.png"
    run = subprocess.run([sys.executable, EXAMPLE, str(output)], capture_output=True, text=True, timeout=120,
                         cwd=tmp_path)
    assert run.returncode == 0, run.stderr
    assert "6 orbits x 1441 times" in run.stdout
    with open(output, "rb") as png:
        assert png.read(8) == b"\x89PNG\r\n\x1a\n"
    assert output.stat().st_size > 20_000
