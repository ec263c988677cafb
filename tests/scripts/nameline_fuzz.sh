#!/usr/bin/env bash
# Builds the console-splitting and name-command fuzzer with clang, replays its corpus, then fuzzes
# it for MARLIX_FUZZ_SECONDS (30 by default). Run from the repository root: nameline_fuzz.sh <build-dir>.
. "$(dirname "$0")/../tools/fuzz_lib.bash"
fuzz_target nameline_fuzz nameline 4096
