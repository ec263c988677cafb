#!/usr/bin/env bash
# Builds the fuzzer that holds the fast console splitter to the byte-by-byte one with clang,
# replays its corpus, then fuzzes it for MARLIX_FUZZ_SECONDS (30 by default). Run from the
# repository root: splitter_fuzz.sh <build-dir>.
. "$(dirname "$0")/../tools/fuzz_lib.bash"
fuzz_target splitter_fuzz splitter 4096
