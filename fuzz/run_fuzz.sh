#!/usr/bin/env bash
# run_fuzz.sh FUZZER SEEDS WORK RUNS [SECONDS]: runs the fuzz target RUNS times from a fixed seed,
# or for SECONDS at most when that comes first, starting from the seed corpus; what it finds goes
# to WORK, emptied first, never to the seeds.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 runs=$4 seconds=${5:-0}
rm -rf "$work"
mkdir -p "$work"
exec "$fuzzer" -runs="$runs" -max_total_time="$seconds" -seed=1 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work" "$seeds"
