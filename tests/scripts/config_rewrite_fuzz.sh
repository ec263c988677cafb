#!/usr/bin/env bash
# Builds the config-rewrite fuzzer with clang, replays its corpus, then fuzzes it for
# MARLIX_FUZZ_SECONDS (30 by default). Run from the repository root: config_rewrite_fuzz.sh <build-dir>.
. "$(dirname "$0")/../tools/fuzz_lib.bash"
fuzz_target config_rewrite_fuzz rewrite 4096
