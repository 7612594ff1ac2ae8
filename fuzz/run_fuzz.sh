#!/usr/bin/env bash
# run_fuzz.sh FUZZER WORK RUNS SECONDS SEEDS...: runs the fuzz target RUNS times from a fixed seed,
# or for SECONDS at most when that comes first, starting from the seed folders; what it finds goes
# to WORK, emptied first, never to the seeds.
set -euo pipefail
fuzzer=$1 work=$2 runs=$3 seconds=$4
shift 4
rm -rf "$work"
mkdir -p "$work"
exec "$fuzzer" -runs="$runs" -max_total_time="$seconds" -seed=1 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$work/" "$work" "$@"
