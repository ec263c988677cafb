#!/usr/bin/env bash
# Builds the INI fuzzer with clang into <build-dir>/fuzz-ini, replays its corpus, then fuzzes for
# MARLIX_FUZZ_SECONDS (30 by default). Run from the repository root: ini_fuzz.sh <build-dir>.
set -euo pipefail
build=$(realpath "${1:?usage: ini_fuzz.sh <build-dir>}")
if ! command -v clang++ >/dev/null 2>&1; then
    echo "SKIPPED: clang++ is not installed, so the INI fuzzer cannot be built"
    exit 77
fi
out="$build/fuzz-ini"
mkdir -p "$out"
# clang without its compiler-rt parts cannot link a libFuzzer target.
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$out/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$out/probe.cpp" -o "$out/probe" 2>/dev/null; then
    echo "SKIPPED: clang++ cannot build libFuzzer targets here (compiler-rt missing?)"
    exit 77
fi
cmake -S . -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMARLIX_TESTS=OFF -DMARLIX_FUZZ=ON >/dev/null
cmake --build "$out" --target ini_fuzz -j"$(nproc)" >/dev/null
fuzzer="$out/tests/fuzz/ini_fuzz"
corpus=tests/fuzz/corpus/ini
log="$out/ini_fuzz.log"

# libFuzzer's own failure status is 77, which ctest would take for a skip.
run() {
    if ! "$fuzzer" -error_exitcode=1 -timeout_exitcode=1 "$@" >"$log" 2>&1; then
        grep -E 'property broken|ERROR|SUMMARY|Test unit written' "$log" || tail -n 20 "$log"
        echo "ini_fuzz: FAILED (full output in $log)"
        exit 1
    fi
}

# Each committed input once.
run "$corpus"/*
echo "ini_fuzz: corpus of $(ls "$corpus" | wc -l) inputs replayed"

# New inputs go to a scratch folder, so the committed corpus stays as it is.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
run -max_total_time="${MARLIX_FUZZ_SECONDS:-30}" -max_len=4096 -timeout=10 \
    -artifact_prefix="$out/" -print_final_stats=1 "$scratch" "$corpus"
grep -E '^stat::(number_of_executed_units|new_units_added)' "$log"
echo "ini_fuzz: no property broken"
