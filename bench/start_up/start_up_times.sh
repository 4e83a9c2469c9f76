#!/bin/sh
# Start-up figures as a user sees them: milliseconds from exec to the first
# window on an Xvfb screen, for a start that stays (kelvo1 on a 1024x768
# screen), a hand-over (kelvo on the same screen, which starts kelvo1), and
# mpv's command-line player opening a paused lesson video, 9 runs each;
# prints the medians and the hand-over's ratio to the stay.
#
# Usage: bench/start_up/start_up_times.sh [INSTALL_FOLDER]
# The folder holds kelvo, kelvo1 and kelvo2 (default: build/dev/e2e-install, which the
# end-to-end tests install); the demo library
# is written into a temporary copy of it. Needs Xvfb, a C compiler with the
# X11 headers, and mpv for the comparison (skipped when missing).
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
install="${1:-$here/../../build/dev/e2e-install}"
runs=9
work="$(mktemp -d)"
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT

cc -O2 -o "$work/first_window" "$here/first_window.c" -lX11
cp -r "$install" "$work/root"
demo="$here/../../build/release/tools/kelvo_make_demo"
[ -x "$demo" ] || demo="$here/../../build/dev/tools/kelvo_make_demo"
"$demo" "$work/root" >/dev/null

Xvfb :97 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=:97 QORVAST_ROOT="$work/root/" KELVO_AUDIO_OUTPUT=null

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {
    i=0
    while [ $i -lt $runs ]; do
        "$work/first_window" "$@"
        pkill -f "$work/root/kelvo" 2>/dev/null || true
        pkill -x mpv 2>/dev/null || true
        sleep 0.3
        i=$((i + 1))
    done
}

stay=$(measure "$work/root/kelvo1" | median)
handover=$(measure "$work/root/kelvo" | median)
echo "exec to first window, median of $runs (ms)"
echo "  stay (kelvo1 on 1024x768):           $stay"
echo "  hand-over (kelvo -> kelvo1):          $handover"
echo "  hand-over / stay:                     $(echo "$handover $stay" | awk '{printf "%.2f", $1 / $2}')"
video="$(ls "$work/root/av/"*.mpg | head -1)"
if command -v mpv >/dev/null 2>&1; then
    player=$(measure mpv --no-config --really-quiet --pause --vo=x11 --ao=null --geometry=1019x739 "$video" | median)
    echo "  mpv --vo=x11 opening a lesson video:  $player"
else
    echo "  mpv: not installed, no comparison"
fi
