#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzzing build (the fuzz preset, -DQUORVANE_FUZZ=ON) for a
# bounded time, starting from the seed corpus in tests/fuzz/corpus/<target>/. Inputs found along
# the way go to a temporary folder: the repository keeps only the seeds and the inputs that found
# faults.
#
# A crash, a broken invariant or a sanitizer report fails the run, and libFuzzer leaves the input
# that caused it in the target's corpus folder (crash-<hash>, leak-<hash>, timeout-<hash>...).
# Reproduce it with `<build>/tests/fuzz/fuzz_<target> tests/fuzz/corpus/<target>/crash-<hash>`,
# fix the fault, then commit the file (`git add tests/fuzz/corpus`): every later run replays it.
#
#   tests/fuzz/run.sh [BUILD_DIR [SECONDS]]   defaults: build/fuzz (the fuzz preset), 60 s in all
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/fuzz}
total=${2:-60}

# The text layer has the larger input space; the integer parser is small and fast.
targets=(initext integertext)
shares=(2 1)

for i in "${!targets[@]}"; do
    target=${targets[$i]}
    seconds=$((total * shares[i] / 3))
    corpus=tests/fuzz/corpus/$target
    found=$(mktemp -d)
    log=$(mktemp)
    options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$corpus/")
    if [ -f "tests/fuzz/$target.dict" ]; then
        options+=(-dict="tests/fuzz/$target.dict")
    fi
    echo "-- fuzz_$target for ${seconds}s"
    if ! "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$found" "$corpus" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz_$target found a fault; the input is in $corpus/ (see the top of this script)" >&2
        rm -rf "$found" "$log"
        exit 1
    fi
    grep -E '^#[0-9]+[[:space:]]+DONE|^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$log"
    rm -rf "$found" "$log"
done
