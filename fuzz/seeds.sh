#!/usr/bin/env bash
# seeds.sh TESTS SEEDS: fills SEEDS, emptied first, with the inputs of the case tables as the test
# program TESTS writes them (testing/fuzz_seeds.hpp), one file a case.
# seeds.sh --check TESTS SEEDS: fails, saying what differs, when SEEDS is not what that gives.
set -euo pipefail
check=false
if [[ ${1:-} == --check ]]; then
    check=true
    shift
fi
tests=$1 seeds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ODKAZ_WRITE_SEEDS=$work "$tests" --gtest_filter='*/*:-*ConversionProperty*' --gtest_brief=1 >/dev/null
if [[ -z $(ls -A "$work") ]]; then
    echo "seeds.sh: $tests wrote no seeds" >&2
    exit 1
fi
if $check; then
    if ! diff -r -q "$seeds" "$work" >&2; then
        echo "seeds.sh: $seeds is not in step with the case tables; run fuzz/seeds.sh on the test program" >&2
        exit 1
    fi
else
    rm -rf "$seeds"
    mkdir -p "$seeds"
    cp "$work"/* "$seeds"/
fi
