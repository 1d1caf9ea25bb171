#!/usr/bin/env python3
"""Screenshots of two dialogs of the window under a window manager (openbox): 書き出し… (Ctrl+E)
over examples/koch-snowflake.kvr at depth 4, and the gallery 作例を開く from the ファイル menu.
Run it under xvfb-run.

Usage: dialog_shots.py KELVORAN_BINARY EXAMPLES_DIR EXPORT_PNG GALLERY_PNG
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e  # noqa: E402


def shoot(title, output):
    """Waits for the dialog of this title, lets it draw, and saves it with its frame."""
    wid = e2e.find_window(title)
    e2e.xdo("windowactivate", "--sync", wid)
    time.sleep(1.5)
    e2e.save_window(e2e.Window(wid), output)
    return wid


def main():
    binary, examples, export_png, gallery_png = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as home:
        env = e2e.program_env(home)
        wm = e2e.start_openbox(env)
        # The document is opened from a folder of a user's own, so that the file field shows
        # a name such as a user would see rather than the build tree's path.
        folder = os.path.join(tempfile.gettempdir(), "kelvoran-curves")
        os.makedirs(folder, exist_ok=True)
        document = os.path.join(folder, "koch-snowflake.kvr")
        shutil.copyfile(os.path.join(examples, "koch-snowflake.kvr"), document)
        program = subprocess.Popen([binary, document], env=env)
        try:
            wid, _ = e2e.show_depth_four(r"^Kelvoran : koch-snowflake\.kvr$")
            e2e.xdo("key", "ctrl+e")
            shoot(r"^書き出し$", export_png)
            e2e.xdo("key", "Escape")
            time.sleep(0.5)
            # ファイル → 作例を開く, the menu's second item.
            e2e.xdo("windowactivate", "--sync", wid)
            e2e.xdo("key", "alt+f")
            time.sleep(0.5)
            e2e.xdo("key", "Down")
            e2e.xdo("key", "Return")
            shoot(r"^作例を開く$", gallery_png)
            e2e.xdo("key", "Escape")
        finally:
            e2e.stop(program, wm)


if __name__ == "__main__":
    e2e.run_script("dialog_shots", main)
