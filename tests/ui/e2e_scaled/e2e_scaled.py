#!/usr/bin/env python3
"""End-to-end runs of the Kelvoran window on X servers of different resolutions.

Starts a private Xvfb (with -noreset, so that the resource database survives between the
runs) and runs the program three times:

1. at 96 pixels per inch with Alt and 2 held while it starts: scaled by 1.1875;
2. at 120 pixels per inch (Xft.dpi) with examples/dragon.kvr on the command line: scaled by
   1.1875, the caption names the document, the editor shows it; depth button 12 shows the
   curve;
3. at 120 pixels per inch with Alt and 0 held, which forces scale 1, with the same document:
   depth button 12 shows the curve at scale 1.

Each run measures the control column and the status bar on a screenshot (150 and 22 pixels at
scale 1, 178 and 26 at 1.1875) and closes the window with its own button. With --screenshots
DIR it keeps DIR/scaled-120dpi.png (run 2, edit mode) and DIR/dragon-view.png (run 3, depth
12).

Usage: e2e_scaled.py KELVORAN_BINARY EXAMPLES_DIR [--screenshots DIR]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # keep the source tree clean of caches
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402  (the screenshot and xdotool helpers of the unscaled run)

from e2e import Failure, click, find_window, save_window, wait_for, xdo  # noqa: E402

EDITOR_BACKGROUND = e2e.EDITOR_BACKGROUND
CURVE_COLOUR = e2e.CURVE_COLOUR
SEGMENT_BLUE = e2e.SEGMENT_BLUE
BEVEL = 8  # the image panel's two bevels, not scaled
SCROLL_BORDER = 2  # the control column's frame, not scaled


def scaled(value, scale):
    """A size of the form at scale 1 in pixels: rounded to the nearest, ties to even."""
    return round(value * scale)


class Window:
    """The program's window, with the control column measured on a screenshot."""

    def __init__(self, wid, scale):
        self.wid = wid
        self.scale = scale
        geometry = dict(line.split("=")
                        for line in xdo("getwindowgeometry", "--shell", wid).split())
        self.x, self.y = int(geometry["X"]), int(geometry["Y"])
        self.width, self.height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        self.column_width = scaled(150, scale)
        self.status_height = scaled(22, scale)
        self.image = (self.x + BEVEL, self.y + BEVEL,
                      self.width - self.column_width - 2 * BEVEL,
                      self.height - self.status_height - 2 * BEVEL)

    def name(self):
        return xdo("getwindowname", self.wid).strip()

    def measure(self, shot):
        """The control column's width and the status bar's height: what lies right of and
        below the image area's background, less the bevels."""
        right = bottom = None
        # Rows clear of the colour swatch in the column, which shows the same background.
        for fy in (0.05, 0.7, 0.8, 0.95):
            y = self.y + int(self.height * fy)
            for x in range(self.x + self.width - 1, self.x, -1):
                if shot.pixel(x, y) == EDITOR_BACKGROUND:
                    right = max(right or x, x)
                    break
        for fx in (0.1, 0.3, 0.5, 0.7):
            x = self.x + int(self.width * fx)
            for y in range(self.y + self.height - 1, self.y, -1):
                if shot.pixel(x, y) == EDITOR_BACKGROUND:
                    bottom = max(bottom or y, y)
                    break
        if right is None or bottom is None:
            raise Failure("no image area found")
        return (self.x + self.width - (right + 1) - BEVEL,
                self.y + self.height - (bottom + 1) - BEVEL)

    def control(self, panel_top, x, y, w, h):
        """Screen centre of a control of the column, given by its form values at scale 1
        (panel_top: the top of its panel in the column, already scaled)."""
        left = scaled(x, self.scale)
        top = scaled(y, self.scale)
        return (self.x + self.width - self.column_width + SCROLL_BORDER + left
                + scaled(w, self.scale) // 2,
                self.y + SCROLL_BORDER + panel_top + top + scaled(h, self.scale) // 2)

    def depth_button(self, depth):
        # Depth buttons 1..8 stand in the left row from y 190 up, 9..16 in the right one
        # from y 178 up, 20 pixels apart; all 42 x 20, in the top panel.
        if depth <= 8:
            x, y = 18, 190 - 20 * (depth - 1)
        else:
            x, y = 60, 178 - 20 * (depth - 9)
        return self.control(0, x, y, 42, 20)

    def close_button(self):
        # In the file panel, below the top panel (265) and the style panel (97).
        panel_top = scaled(265, self.scale) + scaled(97, self.scale)
        return self.control(panel_top, 68, 59, 55, 27)

    def image_point(self, wx, wy):
        """Screen position of a world point in the default view: the point (0.5, 0) at
        (w / 2, 2 h / 3) of the image area, half its width to a unit, y upwards."""
        x, y, w, h = self.image
        return (x + w // 2 + round((wx - 0.5) * w / 2), y + (h * 2) // 3 - round(wy * w / 2))


class Program:
    def __init__(self, binary, args, env, keys=()):
        self.keys = list(keys)
        if self.keys:
            xdo("keydown", *self.keys)
        # The classic window: the scaled design is checked at the design's positions.
        self.process = subprocess.Popen([binary, "--classic"] + list(args), env=env)

    def release_keys(self):
        if self.keys:
            xdo("keyup", *self.keys)
            self.keys = []

    def stop(self):
        self.release_keys()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def wait_for_end(self):
        try:
            code = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end after closing its window")
        if code != 0:
            raise Failure("the program ended with code %d" % code)


def check_layout(window, what):
    shot = wait_for(what + ": the editor",
                    lambda s: s.count(SEGMENT_BLUE, window.image) > 100)
    measured = window.measure(shot)
    wanted = (window.column_width, window.status_height)
    print("%s: window %dx%d, column %d, status bar %d" % (what, window.width, window.height,
                                                            measured[0], measured[1]))
    if measured != wanted:
        raise Failure("%s: column and status bar %r, not %r" % (what, measured, wanted))
    return shot


def close(window, program, asks):
    click(window.close_button())
    if asks:
        find_window("^警告$")
        xdo("key", "Return")
    program.wait_for_end()


def show_depth(window, depth, what):
    click(window.depth_button(depth))
    view = wait_for(what + ": the curve", lambda s: s.count(CURVE_COLOUR, window.image) > 1000)
    if view.count(SEGMENT_BLUE, window.image) != 0:
        raise Failure(what + ": view mode still shows the editor")
    return view


def run_alt_two(binary, env):
    what = "96 dpi, Alt+2"
    program = Program(binary, [], env, keys=("Alt_L", "2"))
    try:
        window = Window(find_window(r"^Kelvoran1\.3$"), 1.1875)
        program.release_keys()
        check_layout(window, what)
        close(window, program, asks=False)
    finally:
        program.stop()


def run_dragon_120(binary, env, dragon, screenshots):
    what = "120 dpi, dragon.kvr"
    program = Program(binary, [dragon], env)
    try:
        window = Window(find_window(r"^Kelvoran : dragon\.kvr$"), 1.1875)
        if window.name() != "Kelvoran : dragon.kvr":
            raise Failure("%s: caption %r" % (what, window.name()))
        shot = check_layout(window, what)
        # The dragon's generator: (0, 0) - (0.5, 0.5) - (1, 0); its first segment passes
        # through (0.25, 0.25), where the straight default segment never goes.
        px, py = window.image_point(0.25, 0.25)
        near = (px - 3, py - 3, 7, 7)
        if shot.count(SEGMENT_BLUE, near) == 0:
            raise Failure(what + ": the editor does not show the dragon's generator")
        if screenshots:
            save_window(window, os.path.join(screenshots, "scaled-120dpi.png"))
        show_depth(window, 12, what)
        close(window, program, asks=True)
    finally:
        program.stop()


def run_alt_zero_120(binary, env, dragon, screenshots):
    what = "120 dpi, Alt+0"
    program = Program(binary, [dragon], env, keys=("Alt_L", "0"))
    try:
        window = Window(find_window(r"^Kelvoran : dragon\.kvr$"), 1)
        program.release_keys()
        check_layout(window, what)
        show_depth(window, 12, what)
        time.sleep(0.3)  # let the picture settle before it is kept
        if screenshots:
            save_window(window, os.path.join(screenshots, "dragon-view.png"))
        close(window, program, asks=True)
    finally:
        program.stop()


def start_xvfb(workdir):
    read_end, write_end = os.pipe()
    log = open(os.path.join(workdir, "xvfb.log"), "w")
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-noreset", "-nolisten", "tcp",
         "-screen", "0", "1600x1024x24"],
        pass_fds=(write_end,), stdout=log, stderr=log)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise Failure("Xvfb did not start")
    return server, ":" + number


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("examples")
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    dragon = os.path.join(os.path.abspath(args.examples), "dragon.kvr")

    with tempfile.TemporaryDirectory() as home:
        server, display = start_xvfb(home)
        try:
            os.environ["DISPLAY"] = display
            os.environ.pop("XAUTHORITY", None)
            env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=home)
            env.pop("QT_ENABLE_HIGHDPI_SCALING", None)
            env.pop("WAYLAND_DISPLAY", None)

            run_alt_two(args.binary, env)
            subprocess.run(["xrdb", "-nocpp", "-merge"], input="Xft.dpi: 120\n", text=True,
                           check=True)
            run_dragon_120(args.binary, env, dragon, args.screenshots)
            run_alt_zero_120(args.binary, env, dragon, args.screenshots)
        finally:
            subprocess.run(["xdotool", "keyup", "Alt_L", "0", "2"], capture_output=True)
            server.kill()
            server.wait()
    print("e2e_scaled: all runs passed")


if __name__ == "__main__":
    try:
        main()
    except (Failure, subprocess.CalledProcessError) as error:
        print("e2e_scaled: FAILED:", error, file=sys.stderr)
        sys.exit(1)
