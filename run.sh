#!/bin/sh
# Builds kelvo, writes the demo library into ./demo-root (when it is not
# there yet), installs the three executables into it and starts kelvo on it.
# Without a display it runs kelvo under Xvfb for a few seconds and saves a
# screenshot.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
root="$PWD/demo-root"
if [ ! -f "$root/wd/wd.ddt" ]; then
    QT_QPA_PLATFORM=offscreen build/release/tools/kelvo_make_demo "$root"
fi
cmake --install build/release --prefix "$root" >/dev/null
export QORVAST_ROOT="$root"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$root/kelvo"
fi
scripts/headless-run.sh "$root" kelvo "$PWD/build/kelvo-screenshot.png"
