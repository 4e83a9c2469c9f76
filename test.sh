#!/bin/sh
# Builds everything (program, tools, tests, benchmarks) and runs every test
# layer: unit, widget, media and end-to-end in the development build. Then it
# runs unit, widget and media again under AddressSanitizer and UBSan (the
# asan preset; the runs that kill processes at random moments only in the
# development build), and each libFuzzer target for a short run on
# its seed corpus (the fuzz preset, clang).
#
# KELVO_ASAN=0 skips the sanitizer stage; KELVO_FUZZ_SECONDS sets the run of
# each fuzz target (default 30 seconds, 0 skips fuzzing).
set -eu
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev -j2
if [ "${KELVO_ASAN:-1}" != "0" ]; then
    cmake --preset asan >/dev/null
    cmake --build --preset asan
    ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1" \
        ctest --preset asan -j2 -L "unit|widget|media" \
        -E "IntakeKill|IntakeWriters|SortRuns|DeletionRuns"
fi
fuzz_seconds="${KELVO_FUZZ_SECONDS:-30}"
if [ "$fuzz_seconds" != "0" ]; then
    scripts/run-fuzzers.sh "$fuzz_seconds"
fi
