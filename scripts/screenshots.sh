#!/usr/bin/env bash
# Takes the screenshots of the window in docs/screenshots/: edit.png and view.png from the
# end-to-end walk through the window, window-1366x768.png (the window on a laptop's screen), scaled-120dpi.png (examples/dragon.kvr on a screen of
# 120 pixels per inch) and dragon-view.png (its curve at depth 12) from the scaled runs, and
# export-dialog.png and gallery-dialog.png (two dialogs under a window manager) and
# dragon-gradient.png (the colour along the curve) from kelvoran-render.
# Needs a built build/bin/kelvoran (scripts/setup.sh), Xvfb, xvfb-run, xrdb, xdotool and
# ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/bin/kelvoran}"
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1600x1024x24" \
    python3 tests/ui/e2e/e2e.py "$binary" --screenshots docs/screenshots
python3 tests/ui/e2e_scaled/e2e_scaled.py "$binary" examples --screenshots docs/screenshots
# The window with its menu bar and the column's band on a laptop's screen, under openbox.
xvfb-run -a -s "-screen 0 1366x768x24" \
    python3 tests/ui/e2e/window_shot.py "$binary" examples docs/screenshots/window-1366x768.png
# The export dialog (書き出し…) and the gallery (作例を開く), under openbox.
xvfb-run -a -s "-screen 0 1366x900x24" \
    python3 tests/ui/e2e/dialog_shots.py "$binary" examples docs/screenshots/export-dialog.png \
    docs/screenshots/gallery-dialog.png
# The colour along the curve, drawn by the batch renderer beside the window.
"$(dirname "$binary")/kelvoran-render" examples/dragon.kvr --depth 12 --pen-end 0000FF \
    --png docs/screenshots/dragon-gradient.png
