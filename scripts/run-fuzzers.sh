#!/bin/sh
# Builds the libFuzzer targets (fuzz preset, clang) and runs each one for the
# given number of seconds (default 30) on a copy of its seed corpus in
# fuzz/corpus/<target>, so the repository is never modified. Fails when any
# target crashes, breaks a property check, leaks or hangs; the input that did
# it is kept in build/fuzz/findings/<target>/.
#
#   scripts/run-fuzzers.sh [seconds] [target...]
#
# KELVO_FUZZ_KEEP_CORPUS=1 keeps the grown corpora in build/fuzz/corpus-out.
set -eu
cd "$(dirname "$0")/.."
seconds="${1:-30}"
[ $# -gt 0 ] && shift
targets="${*:-fuzz_lesson_record fuzz_state_record fuzz_lesson_table fuzz_record_file fuzz_notes fuzz_sort_database fuzz_pack_database fuzz_line_order fuzz_practice_file fuzz_lesson_pack_import fuzz_beat_grid fuzz_take_file}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# Longest input per target: whole databases (999 slots and what follows them)
# where the target reads files; the sort compares lines in the locale and is
# kept to about 80 records so that it runs fast enough to explore; a lesson
# pack has room for a short video and its picture.
max_len() {
    case "$1" in
        fuzz_lesson_table|fuzz_pack_database) echo 102000 ;;
        fuzz_sort_database) echo 8192 ;;
        fuzz_record_file) echo 16384 ;;
        fuzz_lesson_pack_import) echo 65536 ;;
        *) echo 4096 ;;
    esac
}

scratch="$(mktemp -d "${TMPDIR:-/tmp}/kelvo-fuzz-run.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT INT TERM
failed=""
passed=0
for target in $targets; do
    bin="build/fuzz/fuzz/$target"
    work="$scratch/$target"
    mkdir -p "$work/corpus" "$work/artifacts" "$work/tmp"
    cp fuzz/corpus/"$target"/* "$work/corpus/"
    status=0
    TMPDIR="$work/tmp" "$bin" -max_total_time="$seconds" -max_len="$(max_len "$target")" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
        "$work/corpus" >"$work/log" 2>&1 || status=$?
    execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")"
    line="$(grep -E '^#[0-9]+.*(DONE|cov:)' "$work/log" | tail -n 1 || true)"
    echo "$target: exit $status, ${execs:-?} executions in ${seconds}s; ${line#* }"
    if [ "$status" -ne 0 ]; then
        failed="$failed $target"
        tail -n 60 "$work/log"
        mkdir -p "build/fuzz/findings/$target"
        cp "$work/artifacts/"* "build/fuzz/findings/$target/" 2>/dev/null || true
    else
        passed=$((passed + 1))
    fi
    if [ "${KELVO_FUZZ_KEEP_CORPUS:-0}" = "1" ]; then
        rm -rf "build/fuzz/corpus-out/$target"
        mkdir -p build/fuzz/corpus-out
        cp -r "$work/corpus" "build/fuzz/corpus-out/$target"
        cp "$work/log" "build/fuzz/corpus-out/$target.log"
    fi
done
count() { echo $#; }
if [ -n "$failed" ]; then
    echo "fuzzing found faults in:$failed (inputs in build/fuzz/findings/)"
    echo "fuzzing: $passed passed, $(count $failed) failed"
    exit 1
fi
echo "fuzzing: $passed passed, 0 failed"
