#!/usr/bin/env bash
# Pictures of the makers' outputs for the README, drawn by kelvoran-render: a strip of
# animation frames (the Koch curve growing from depth 2 into depth 3, every frame of the GIF;
# docs/screenshots/koch-growth-strip.png) and a plotter-ready drawing (the Lévy C curve at depth
# 12, every edge once, three pens; docs/screenshots/levy-plotter.png, the SVG drawn by
# rsvg-convert).
# Needs a built build/bin/kelvoran-render, ImageMagick and rsvg-convert.
set -euo pipefail
cd "$(dirname "$0")/.."
render="${1:-build/bin/kelvoran-render}"
out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

"$render" examples/koch.kvr --depths 2-3 --frames 5 --fit --size 200x90 --width 3 \
    --animate "$work/growth.gif"
convert "$work/growth.gif" -coalesce "$work/frame-%d.png"
montage "$work"/frame-{0..5}.png -tile 6x1 -geometry +3+0 "$out/koch-growth-strip.png"

"$render" examples/levy.kvr --depth 12 --fit --size 600x420 --width 1 --pen-end 0000C0 \
    --plotter --pens 3 --mm 150 --svg "$work/levy.svg" --info |
    sed -n 's/.*"plotter": \({[^}]*}\).*/\1/p'
rsvg-convert -w 600 -b white "$work/levy.svg" -o "$out/levy-plotter.png"
