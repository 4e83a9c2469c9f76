#!/bin/sh
# Builds everything (program, tools, tests, benchmarks) and runs every test
# layer: unit, widget, media and end-to-end in the development build.
# With KELVO_ASAN=1 it then runs unit, widget and media again under
# AddressSanitizer and UBSan.
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev -j2
if [ "${KELVO_ASAN:-0}" = "1" ]; then
    cmake --preset asan >/dev/null
    cmake --build --preset asan
    ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" ctest --preset asan -j2 -L "unit|widget|media"
fi
