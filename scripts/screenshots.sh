#!/usr/bin/env bash
# Takes the screenshots of the window in docs/screenshots/ (edit.png, view.png): runs the
# end-to-end walk through the window on a virtual X server and keeps its pictures.
# Needs a built build/bin/kelvoran (scripts/setup.sh), xvfb-run, xdotool and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/bin/kelvoran}"
mkdir -p docs/screenshots
xvfb-run -a -s "-screen 0 1600x1024x24" \
    python3 tests/ui/e2e/e2e.py "$binary" --screenshots docs/screenshots
