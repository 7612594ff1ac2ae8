#!/usr/bin/env bash
# run_differential.sh N [PROCESSES [FUZZER]]: fuzzes the rule table against the legacy parser
# (rule_engine_differential_fuzz, of the fuzz preset's build by default) on at least N inputs in
# all, over PROCESSES processes (6 by default, at most one a processor), each with a corpus and a
# random seed of its own. They start from fuzz/corpus and fuzz/seeds, each page there once for
# every choice of book forms, behind the two bytes that choose how it is converted (see the
# target). Prints a record: inputs run, time, differences found; exits 1 when a difference (or
# any other failure) was found. The processes' corpora and logs go to a temporary folder, kept
# and named when something was found, or to ODKAZ_FUZZ_WORK when set (emptied first).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -lt 1 || $# -gt 3 || ! $1 =~ ^[0-9]+$ || $1 -eq 0 ]]; then
    echo "usage: run_differential.sh N [PROCESSES [FUZZER]]: N inputs in all (a positive number)" >&2
    exit 2
fi
total=$1
cpus=$(nproc)
processes=${2:-$((cpus < 6 ? cpus : 6))}
fuzzer=${3:-$here/../build-presets/fuzz/fuzz/rule_engine_differential_fuzz}
if [[ ! $processes =~ ^[0-9]+$ || $processes -eq 0 ]]; then
    echo "run_differential.sh: PROCESSES must be a positive number, not \"$processes\"" >&2
    exit 2
fi
if [[ ! -x $fuzzer ]]; then
    echo "run_differential.sh: no fuzz target at $fuzzer (cmake --preset fuzz && cmake --build --preset fuzz)" >&2
    exit 2
fi

if [[ -n ${ODKAZ_FUZZ_WORK:-} ]]; then
    work=$ODKAZ_FUZZ_WORK
    rm -rf "$work"
    mkdir -p "$work"
    keep=true
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/odkaz-differential.XXXXXX")
    keep=false
fi
cleanup() {
    local pids
    pids=$(jobs -p)
    [[ -z $pids ]] || kill $pids 2>/dev/null || true
    $keep || rm -rf "$work"
}
trap cleanup EXIT

# The start corpus: every page once for each of the six choices of book forms (the first byte's
# bits 0-2), the other choices turning with the page and the family; a chunked conversion for a
# third of them.
mkdir -p "$work/start"
starts=0
index=0
for page in "$here"/corpus/* "$here"/seeds/*; do
    [[ -f $page ]] || continue
    for forms in 0 1 2 3 4 5; do
        turn=$((index + forms))
        how=$((forms | (turn % 4) << 3 | (turn % 2) << 5 | ((index * 3 + forms) % 4) << 6))
        chunks=$((turn % 3 == 0 ? 128 + index % 8 : 0))
        printf -v prefix '\\x%02x\\x%02x' "$how" "$chunks"
        {
            printf "$prefix"
            cat "$page"
        } >"$work/start/$index-$forms"
        starts=$((starts + 1))
    done
    index=$((index + 1))
done

each=$(((total + processes - 1) / processes))
began=$(date +%s.%N)
pids=()
for ((p = 1; p <= processes; p++)); do
    mkdir -p "$work/$p/corpus"
    "$fuzzer" -runs="$each" -seed="$((RANDOM * 32768 + RANDOM + p))" -max_len=4096 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$work/$p/" "$work/$p/corpus" "$work/start" >"$work/$p/log" 2>&1 &
    pids+=($!)
done
failed=0
for p in "${!pids[@]}"; do
    wait "${pids[$p]}" || failed=$((failed + 1))
done
ended=$(date +%s.%N)

inputs=0
differences=0
for ((p = 1; p <= processes; p++)); do
    ran=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$p/log" | tail -n 1)
    inputs=$((inputs + ${ran:-0}))
    if grep -q '^the rule table and the legacy parser differ' "$work/$p/log"; then differences=$((differences + 1)); fi
done
echo "rule engine differential fuzzing: $fuzzer"
echo "inputs run: $inputs on $processes processes ($each each at most), from $starts start inputs"
echo "time: $(awk -v a="$began" -v b="$ended" 'BEGIN { printf "%.1f s", b - a }')"
echo "differences found: $differences"
if ((failed > 0)); then
    keep=true
    echo "processes that failed: $failed (a difference aborts the process); logs and inputs in $work:" >&2
    for ((p = 1; p <= processes; p++)); do
        for artifact in "$work/$p"/crash-* "$work/$p"/leak-* "$work/$p"/timeout-* "$work/$p"/oom-*; do
            [[ -e $artifact ]] && echo "  $artifact (log: $work/$p/log)" >&2
        done
    done
    exit 1
fi
