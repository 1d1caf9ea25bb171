#!/usr/bin/env bash
# Pictures of whole figures for the README, drawn by kelvoran-render: the gallery's Koch
# snowflake, twindragon and Gosper island side by side (docs/screenshots/figures.png) and the
# snowflake's successive depths 1 to 5 in a row (docs/screenshots/snowflake-depths.png).
# Needs a built build/bin/kelvoran-render and ImageMagick's montage.
set -euo pipefail
cd "$(dirname "$0")/.."
render="${1:-build/bin/kelvoran-render}"
out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

"$render" examples/koch-snowflake.kvr --depth 5 --fit --size 300x300 --png "$work/a.png"
"$render" examples/twindragon.kvr --depth 10 --fit --size 300x300 --width 0 --png "$work/b.png"
"$render" examples/gosper-island.kvr --depth 5 --fit --size 300x300 --png "$work/c.png"
montage "$work/a.png" "$work/b.png" "$work/c.png" -tile 3x1 -geometry +4+0 "$out/figures.png"

"$render" examples/koch-snowflake.kvr --depths 1-5 --fit --size 180x180 \
    --png "$work/depth-%d.png"
montage "$work"/depth-{1..5}.png -tile 5x1 -geometry +4+0 "$out/snowflake-depths.png"

# The dragon with sharp corners and with corners rounded at 0.3.
"$render" examples/dragon.kvr --depth 8 --fit --size 400x400 --png "$work/sharp.png"
"$render" examples/dragon.kvr --depth 8 --fit --size 400x400 --round 0.3 --png "$work/round.png"
convert "$work/sharp.png" "$work/round.png" +append "$out/dragon-rounded.png"
