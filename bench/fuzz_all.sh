#!/usr/bin/env bash
# Runs every fuzz target in tests/fuzz through its tests/scripts/<target>.sh for
# MARLIX_FUZZ_SECONDS each, 300 by default, instead of the short runs of ./test. Run from the
# repository root: bench/fuzz_all.sh [<build-dir>] (build by default). New crashes are written to
# <build-dir>/fuzz-<target>/; add them to tests/fuzz/corpus/ once mended.
set -uo pipefail
build=${1:-build}
export MARLIX_FUZZ_SECONDS=${MARLIX_FUZZ_SECONDS:-300}
failed=()
for source in tests/fuzz/*_fuzz.cpp; do
    target=$(basename "$source" .cpp)
    tests/scripts/"$target".sh "$build"
    rc=$?
    [ "$rc" -eq 0 ] || [ "$rc" -eq 77 ] || failed+=("$target")
done
[ ${#failed[@]} -eq 0 ] || { echo "fuzz_all: FAILED: ${failed[*]}"; exit 1; }
echo "fuzz_all: every target ran $MARLIX_FUZZ_SECONDS s with no property broken"
