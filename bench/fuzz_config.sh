#!/usr/bin/env bash
# Runs the config fuzzers (console splitting with the name-command rule, and the rewrite) for
# MARLIX_FUZZ_SECONDS each, 600 by default, instead of the short runs of ./test. Run from the
# repository root: bench/fuzz_config.sh [<build-dir>] (build by default). New crashes are written
# to <build-dir>/fuzz-<target>/; add them to tests/fuzz/corpus/ once mended.
set -euo pipefail
build=${1:-build}
export MARLIX_FUZZ_SECONDS=${MARLIX_FUZZ_SECONDS:-600}
for script in nameline_fuzz config_rewrite_fuzz; do
    tests/scripts/$script.sh "$build"
done
