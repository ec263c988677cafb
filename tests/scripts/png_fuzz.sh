#!/usr/bin/env bash
# Builds the glyph decoder's fuzzer with clang, replays its corpus, then fuzzes it for
# MARLIX_FUZZ_SECONDS (30 by default). Run from the repository root: png_fuzz.sh <build-dir>.
. "$(dirname "$0")/../tools/fuzz_lib.bash"
fuzz_target png_fuzz png 8192
