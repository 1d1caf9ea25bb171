#!/usr/bin/env python3
"""A screenshot of the window as a new user meets it on a 1366 x 768 laptop screen under a
window manager (openbox): examples/koch-snowflake.kvr at depth 4, zoomed once with the wheel,
the column scrolled down to its band. Run it under xvfb-run with a 1366x768 screen.

Usage: window_shot.py KELVORAN_BINARY EXAMPLES_DIR OUTPUT_PNG
"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402


def main():
    binary, examples, output = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as home:
        env = e2e.program_env(home)
        wm = e2e.start_openbox(env)
        program = subprocess.Popen([binary, os.path.join(examples, "koch-snowflake.kvr")],
                                   env=env)
        try:
            _, window = e2e.show_depth_four(r"^Kelvoran : koch-snowflake\.kvr$")
            e2e.xdo("mousemove", "--sync", *window.image_point(0.5, 0.45))
            e2e.xdo("click", 4)
            # The column scrolled to its end, where the band is.
            e2e.xdo("mousemove", "--sync", *window.column(70, 400))
            for _ in range(10):
                e2e.xdo("click", 5)
            time.sleep(1.0)
            subprocess.run(["import", "-window", "root", output], check=True)
        finally:
            e2e.stop(program, wm)


if __name__ == "__main__":
    e2e.run_script("window_shot", main)
