#!/usr/bin/env bash
# Builds the INI fuzzer with clang, replays its corpus, then fuzzes it for MARLIX_FUZZ_SECONDS (30 by
# default). Run from the repository root: ini_fuzz.sh <build-dir>.
. "$(dirname "$0")/../tools/fuzz_lib.bash"
fuzz_target ini_fuzz ini 4096
