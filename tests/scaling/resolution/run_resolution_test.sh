#!/bin/sh
# Starts a private Xvfb at 120 pixels per inch (through Xft.dpi) and runs the probe with
# different keys held. Usage: run_resolution_test.sh <probe>
set -u
probe="$1"

for tool in Xvfb xrdb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [ -n "${DISPLAY:-}" ]; then
        xdotool keyup Alt_L Alt_R 0 1 2 3 4 5 6 7 8 9 >/dev/null 2>&1
    fi
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# -noreset keeps the resource database when the last client leaves; -displayfd lets the
# server pick a free display and tells us when it is ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r number <"$work/display" || number=
if [ -z "$number" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=":$number"
unset XAUTHORITY WAYLAND_DISPLAY
export QT_ENABLE_HIGHDPI_SCALING=0 QT_QPA_PLATFORM=xcb

echo "Xft.dpi: 120" | xrdb -nocpp -merge || exit 1

failures=0
# run <what> <keys to hold, or "-"> <CtrlScale> <GlyphScale>
run() {
    what="$1"
    keys="$2"
    if [ "$keys" != "-" ]; then
        xdotool keydown $keys || exit 1
    fi
    if "$probe" "$3" "$4"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
    if [ "$keys" != "-" ]; then
        xdotool keyup $keys || exit 1
    fi
}

run "120 pixels per inch" - 1.1875 1.125
run "Alt and 3" "Alt_L 3" 1.3125 1.375
run "right Alt, 3 and 7: the highest digit" "Alt_R 3 7" 1.8125 1.875
run "Alt and 0 forces 1" "Alt_L 0" 1 1
run "a digit without Alt" "5" 1.1875 1.125
run "Alt without a digit" "Alt_L" 1.1875 1.125
run "Alt and a keypad digit" "Alt_L KP_4" 1.1875 1.125
run "keys released" - 1.1875 1.125

[ "$failures" -eq 0 ]
