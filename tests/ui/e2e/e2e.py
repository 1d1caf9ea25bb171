#!/usr/bin/env python3
"""End-to-end run of the Kelvoran window on a real X server under a window manager (openbox).

Starts the program with its menu bar, bends its generator with a mouse drag, presses depth
button 10, zooms with a click and with the wheel, pans with a drag, opens the help with F1,
hides the menu bar with Ctrl+M, returns to edit mode and closes the window, answering the
closing question.
Screenshots taken from outside (ImageMagick's import) check what the window shows at each
step. Run it under xvfb-run; with --screenshots DIR it also keeps the edit- and view-mode
pictures as DIR/edit.png and DIR/view.png.

Usage: e2e.py KELVORAN_BINARY [--screenshots DIR]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

EDITOR_BACKGROUND = (255, 208, 176)  # $00B0D0FF
CURVE_COLOUR = (160, 0, 0)  # $000000A0
SEGMENT_BLUE = (0, 0, 255)
GRID_WHITE = (255, 255, 255)

COLUMN_WIDTH = 150  # the control column on the right
STATUS_HEIGHT = 22
BEVEL = 8  # the image panel's two bevels
SCROLL_BORDER = 2


class Failure(Exception):
    pass


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout


def xdo(*args):
    return run("xdotool", *[str(a) for a in args])


class Shot:
    """A screenshot of the whole screen as RGB rows."""

    def __init__(self):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              check=True, capture_output=True).stdout
        fields = []
        pos = 0
        while len(fields) < 4:  # magic, width, height, maxval
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos)
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        pos += 1
        if fields[0] != b"P6":
            raise Failure("unexpected screenshot format %r" % fields[0])
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos:pos + 3 * self.width * self.height]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def count(self, colour, box):
        """How many pixels of box (x, y, w, h) have exactly this colour."""
        x0, y0, w, h = box
        wanted = bytes(colour)
        n = 0
        for y in range(max(y0, 0), min(y0 + h, self.height)):
            row = self.pixels[3 * (y * self.width + max(x0, 0)):3 * (y * self.width + min(x0 + w, self.width))]
            n += sum(1 for i in range(0, len(row), 3) if row[i:i + 3] == wanted)
        return n


class Window:
    def __init__(self, wid, top=0):
        """top: the height of the menu bar above the image panel and the column."""
        self.wid = wid
        # xwininfo's absolute position: under a reparenting window manager xdotool's counts
        # the frame twice.
        info = dict(line.strip().split(":", 1) for line in run("xwininfo", "-id", wid).splitlines()
                    if ":" in line and not line.startswith("xwininfo"))
        self.x, self.y = int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])
        self.width, self.height = int(info["Width"]), int(info["Height"])
        self.top = top
        # The image area inside the bevels of the image panel.
        self.image = (self.x + BEVEL, self.y + top + BEVEL,
                      self.width - COLUMN_WIDTH - 2 * BEVEL,
                      self.height - top - STATUS_HEIGHT - 2 * BEVEL)

    def column(self, x, y):
        """Screen position of a point of the control column's panels (panel coordinates of
        Panel1, whose top is the column's top)."""
        return (self.x + self.width - COLUMN_WIDTH + SCROLL_BORDER + x,
                self.y + self.top + SCROLL_BORDER + y)

    def image_point(self, fx, fy):
        x, y, w, h = self.image
        return (x + int(w * fx), y + int(h * fy))


def menu_bar_height(wid):
    """The rows above the image panel: where the editor's background starts, less the bevel."""
    window = Window(wid)
    shot = wait_for("the editor", lambda s: s.count(EDITOR_BACKGROUND, window.image) > 1000)
    x = window.x + window.width // 3
    for y in range(window.y, window.y + window.height // 2):
        if shot.pixel(x, y) == EDITOR_BACKGROUND:
            return y - window.y - BEVEL
    raise Failure("no editor background in the window")


def program_env(home):
    """The program's environment on the X server, with its runtime folder and what it remembers
    in the run's own folder home."""
    env = dict(os.environ, QT_QPA_PLATFORM="xcb")
    env.pop("QT_ENABLE_HIGHDPI_SCALING", None)
    env["XDG_RUNTIME_DIR"] = home
    env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
    return env


def show_depth_four(title):
    """Waits for the window of this title, activates it and shows depth 4 (the column's fourth
    button from the bottom); its window id and its Window once the curve is drawn."""
    wid = find_window(title)
    xdo("windowactivate", "--sync", wid)
    window = Window(wid, menu_bar_height(wid))
    click(window.column(18 + 21, 130 + 10))
    wait_for("the curve", lambda s: s.count(CURVE_COLOUR, window.image) > 200)
    return wid, window


def start_openbox(env):
    """openbox as the window manager, once it has taken the screen; None without it."""
    if subprocess.run(["which", "openbox"], capture_output=True).returncode != 0:
        return None
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while "window id" not in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False):
        if time.monotonic() > deadline:
            raise Failure("openbox did not start")
        time.sleep(0.2)
    return wm


def stop(program, wm):
    """Ends the program, if it still runs, and then the window manager, if there is one."""
    if program.poll() is None:
        program.kill()
        program.wait()
    if wm is not None:
        wm.terminate()
        wm.wait()


def run_script(name, main):
    """Runs a script's main; a failed step is printed under the script's name, status 1."""
    try:
        main()
    except (Failure, subprocess.CalledProcessError) as error:
        print("%s: FAILED:" % name, error, file=sys.stderr)
        sys.exit(1)



def click(pos, button=1):
    xdo("mousemove", "--sync", pos[0], pos[1])
    xdo("click", button)


def drag(start, end):
    xdo("mousemove", "--sync", start[0], start[1])
    xdo("mousedown", 1)
    steps = 10
    for i in range(1, steps + 1):
        x = start[0] + (end[0] - start[0]) * i // steps
        y = start[1] + (end[1] - start[1]) * i // steps
        xdo("mousemove", "--sync", x, y)
    xdo("mouseup", 1)


def wait_for(what, condition, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        shot = Shot()
        if condition(shot):
            return shot
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        time.sleep(0.2)


def find_window(name, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = run("xdotool", "search", "--onlyvisible", "--name", name, check=False).split()
        if found:
            return found[0]
        time.sleep(0.2)
    raise Failure("no window named " + name)


def save_window(window, path):
    x, y, w, h = window.x, window.y, window.width, window.height
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                    "+repage", path], check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--screenshots")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as home:
        env = program_env(home)
        wm = start_openbox(env)
        if wm is None:
            print("e2e: openbox is not installed; running without a window manager")
        program = subprocess.Popen([args.binary], env=env)
        try:
            check(program, args.screenshots)
        finally:
            stop(program, wm)


def check(program, screenshots):
    wid = find_window(r"^Kelvoran1\.3$")
    xdo("windowactivate", "--sync", wid)
    top = menu_bar_height(wid)
    if top < 10:
        raise Failure("the window shows no menu bar (%d rows above the image panel)" % top)
    window = Window(wid, top)
    image = window.image
    print("window %dx%d at %d,%d; image area %dx%d" % (window.width, window.height, window.x,
                                                     window.y, image[2], image[3]))

    # Edit mode: the editor's background, its white grid and the blue default segment.
    shot = wait_for("the editor", lambda s: s.count(SEGMENT_BLUE, image) > 100)
    if shot.count(EDITOR_BACKGROUND, image) < image[2] * image[3] // 2:
        raise Failure("edit mode does not show the editor's background")
    if shot.count(GRID_WHITE, image) < 1000:
        raise Failure("edit mode shows no grid")

    # Bend the generator: split the segment in its middle and drag the new point up.
    drag(window.image_point(0.5, 2 / 3), window.image_point(0.5, 2 / 3 - 0.2))
    # The segment has left the chord's line (which the white grid line y = 0 runs along).
    shot = wait_for("the bent generator",
                    lambda s: s.pixel(*window.image_point(0.4, 2 / 3)) != SEGMENT_BLUE)
    if screenshots:
        save_window(window, os.path.join(screenshots, "edit.png"))

    # A double click on the new point opens the coordinate dialog; an expression that does not
    # evaluate is refused beside its field. Cancelled, it leaves the generator as it was.
    xdo("mousemove", "--sync", *window.image_point(0.5, 2 / 3 - 0.2))
    xdo("click", "--repeat", 2, "--delay", 80, 1)
    dialog = Window(find_window("^座標の入力$"))
    xdo("key", "ctrl+a")
    xdo("type", "1/2")
    xdo("key", "Tab", "ctrl+a")
    xdo("type", "sqrt(3)/6 +")
    time.sleep(0.5)
    if screenshots:
        save_window(dialog, os.path.join(screenshots, "coordinate-dialog.png"))
    xdo("key", "Escape")
    wait_for("the dialog to close",
             lambda s: not run("xdotool", "search", "--onlyvisible", "--name", "^座標の入力$",
                               check=False).split())

    # Depth button 10: view mode with the curve in its colour on the picture's background.
    click(window.column(60 + 21, 158 + 10))
    view = wait_for("the curve", lambda s: s.count(CURVE_COLOUR, image) > 200)
    if view.count(EDITOR_BACKGROUND, image) < image[2] * image[3] // 4:
        raise Failure("view mode does not show the picture's background")
    if view.count(SEGMENT_BLUE, image) != 0:
        raise Failure("view mode still shows the editor")
    if screenshots:
        save_window(window, os.path.join(screenshots, "view.png"))

    # A left click zooms in about the clicked point: the picture changes.
    before = view.pixels
    click(window.image_point(0.3, 0.4))
    zoomed = wait_for("the zoomed curve", lambda s: s.pixels != before)
    if zoomed.count(CURVE_COLOUR, image) == 0:
        raise Failure("the zoomed picture shows no curve")

    # The wheel zooms in about the pointer, a drag pans; both change the picture.
    before = zoomed.pixels
    xdo("mousemove", "--sync", *window.image_point(0.5, 0.5))
    xdo("click", 4)
    wheeled = wait_for("the curve zoomed by the wheel", lambda s: s.pixels != before)
    drag(window.image_point(0.5, 0.5), window.image_point(0.3, 0.5))
    wait_for("the panned curve", lambda s: s.pixels != wheeled.pixels)

    # F1 opens the help; Escape closes it.
    xdo("key", "F1")
    find_window("^Kelvoran の使い方$")
    xdo("key", "Escape")
    wait_for("the help to close",
             lambda s: not run("xdotool", "search", "--onlyvisible", "--name",
                               "^Kelvoran の使い方$", check=False).split())

    # Ctrl+M hides the menu bar: the image panel moves up to the window's top.
    xdo("windowactivate", "--sync", wid)
    xdo("key", "ctrl+m")
    window = Window(wid, 0)
    image = window.image
    wait_for("the image panel at the top",
             lambda s: s.pixel(window.x + window.width // 3, window.y + BEVEL + 1) != (0, 0, 0)
             and s.count(CURVE_COLOUR, image) > 0)

    # Back to edit mode: the editor again, no curve.
    click(window.column(18 + 41, 220 + 17))
    edit = wait_for("the editor again", lambda s: s.count(SEGMENT_BLUE, image) > 100)
    if edit.count(CURVE_COLOUR, image) != 0:
        raise Failure("edit mode still shows the curve")
    if edit.count(EDITOR_BACKGROUND, image) < image[2] * image[3] // 2:
        raise Failure("edit mode does not show the editor's background")

    # Close: two segments, so the window asks first; Yes (the default button) closes it.
    click(window.column(68 + 27, 362 + 59 + 13))
    find_window("^警告$")
    xdo("key", "Return")
    try:
        code = program.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after the closing question")
    if code != 0:
        raise Failure("the program ended with code %d" % code)
    print("e2e: all steps passed")


if __name__ == "__main__":
    run_script("e2e", main)
