#!/usr/bin/env bash
# run_fuzz.sh FUZZER SEEDS WORK RUNS: runs the fuzz target RUNS times from a fixed seed, starting
# from the seed corpus; what it finds goes to WORK, emptied first, never to the seeds.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 runs=$4
rm -rf "$work"
mkdir -p "$work"
exec "$fuzzer" -runs="$runs" -seed=1 -max_len=4096 -print_final_stats=1 -artifact_prefix="$work/" "$work" "$seeds"
