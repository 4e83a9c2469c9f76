#!/bin/sh
# headless-run.sh <root> <executable> <screenshot> [WxH]: runs the program on
# a private Xvfb screen for a few seconds and saves a screenshot.
set -eu
root="$1"; program="$2"; shot="$3"; size="${4:-800x600}"
fifo_dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo_dir/display" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$fifo_dir"' EXIT
for _ in $(seq 100); do [ -s "$fifo_dir/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$fifo_dir/display")"
QORVAST_ROOT="$root" QT_QPA_PLATFORM=xcb "$root/$program" &
app=$!
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Tarvello Kestrova' >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 2
import -display "$DISPLAY" -window root "$shot"
echo "kelvo ran on $DISPLAY for a few seconds; screenshot: $shot"

kill "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
