#!/usr/bin/env python3
"""The window under a real window manager (openbox on Xvfb, 1600 x 1200): the whole window,
its frame included, lies on the screen and is as tall as the work area; at 144 pixels per
inch and with Alt and 3 held at start-up, the scaled window is no wider than the screen.

Run it under xvfb-run with -noreset (the resolution is set in the resource database).
Exit status 77 when openbox is not installed.

Usage: frame_under_wm.py KELVORAN_BINARY
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402  (the window helpers of the end-to-end test)

Failure = e2e.Failure


def root_property(name):
    return e2e.run("xprop", "-root", name, check=False)


def frame_extents(wid):
    """The window manager's frame as (left, right, top, bottom), or None while unknown."""
    text = e2e.run("xprop", "-id", wid, "_NET_FRAME_EXTENTS", check=False)
    numbers = re.findall(r"\d+", text.split("=", 1)[1]) if "=" in text else []
    return tuple(int(n) for n in numbers) if len(numbers) == 4 else None


class ClientArea(e2e.Window):
    """The window's client area as the X server has it. (xdotool's position of a window that
    a window manager has framed counts the frame twice.)"""

    def __init__(self, wid):
        info = e2e.run("xwininfo", "-id", wid)
        field = lambda name: int(re.search(name + r":\s*(-?\d+)", info).group(1))
        self.wid = wid
        self.x, self.y = field("Absolute upper-left X"), field("Absolute upper-left Y")
        self.width, self.height = field("Width"), field("Height")


def work_area():
    numbers = [int(n) for n in re.findall(r"\d+", root_property("_NET_WORKAREA").split("=")[-1])]
    return tuple(numbers[:4])


def start_openbox(env):
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while "window id" not in root_property("_NET_SUPPORTING_WM_CHECK"):
        if time.monotonic() > deadline:
            raise Failure("openbox did not start")
        time.sleep(0.2)
    return wm


def settled_geometry(wid, wanted_height):
    """Client geometry and frame once the frame is known and the client has stopped
    changing (the window sizes itself once more when it learns its frame)."""
    deadline = time.monotonic() + 15
    last = None
    while True:
        window = ClientArea(wid)
        frame = frame_extents(wid)
        now = (window.x, window.y, window.width, window.height, frame)
        if frame and now == last and frame[2] + window.height + frame[3] == wanted_height:
            return window, frame
        if time.monotonic() > deadline:
            return window, frame
        last = now
        time.sleep(0.3)


def check_case(what, binary, env, keys=None):
    if keys:
        e2e.xdo("keydown", *keys)
    program = subprocess.Popen([binary], env=env)
    try:
        wid = e2e.find_window(r"^Kelvoran1\.3$")
        if keys:
            e2e.xdo("keyup", *keys)
            keys = None
        left, top, width, height = work_area()
        window, frame = settled_geometry(wid, height)
        if frame is None:
            raise Failure(what + ": the window manager gave no frame extents")
        fl, fr, ft, fb = frame
        print("%s: work area %dx%d+%d+%d, frame %d,%d,%d,%d, client %dx%d at %d,%d" %
              (what, width, height, left, top, fl, fr, ft, fb, window.width, window.height,
               window.x, window.y))
        outer = (window.x - fl, window.y - ft, window.width + fl + fr, window.height + ft + fb)
        if outer[0] < left or outer[1] < top:
            raise Failure(what + ": the frame starts outside the work area")
        if outer[0] + outer[2] > left + width:
            raise Failure(what + ": the window is wider than the work area")
        if outer[1] + outer[3] > top + height:
            raise Failure(what + ": the window reaches below the work area")
        if outer[3] != height:
            raise Failure(what + ": the window, frame included, is %d high, not the work "
                          "area's %d" % (outer[3], height))
        # Closed through the window manager (openbox closes the active window on Alt+F4);
        # the default generator needs no answer.
        e2e.xdo("windowactivate", "--sync", wid)
        e2e.xdo("key", "--clearmodifiers", "alt+F4")
        if program.wait(timeout=15) != 0:
            raise Failure(what + ": the program ended with an error")
    finally:
        if keys:
            e2e.xdo("keyup", *keys)
        if program.poll() is None:
            program.kill()
            program.wait()


def main():
    if not all(shutil.which(tool) for tool in ("openbox", "xprop", "xwininfo", "xdotool")):
        print("SKIP: openbox, xprop, xwininfo or xdotool not installed")
        return 77
    binary = sys.argv[1]
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    env.pop("QT_ENABLE_HIGHDPI_SCALING", None)
    with tempfile.TemporaryDirectory() as runtime:
        env["XDG_RUNTIME_DIR"] = runtime
        wm = start_openbox(env)
        try:
            subprocess.run(["xrdb", "-nocpp", "-merge"], input="Xft.dpi: 96\n", text=True,
                           check=True)
            check_case("96 dpi", binary, env)
            check_case("96 dpi, Alt and 3", binary, env, keys=["Alt_L", "3"])
            subprocess.run(["xrdb", "-nocpp", "-merge"], input="Xft.dpi: 144\n", text=True,
                           check=True)
            check_case("144 dpi", binary, env)
        finally:
            wm.terminate()
            wm.wait()
    print("frame under a window manager: all cases passed")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (Failure, subprocess.CalledProcessError, subprocess.TimeoutExpired) as error:
        print("FAILED:", error, file=sys.stderr)
        sys.exit(1)
