# Shared by tests/scripts/*_fuzz.sh: builds one libFuzzer target with clang into
# <build-dir>/fuzz-<target>, replays its committed corpus, then fuzzes it for MARLIX_FUZZ_SECONDS
# (30 by default). Source it from the repository root with the build folder as $1, then call
# fuzz_target <target> <corpus folder under tests/fuzz/corpus> <max input length>.
set -euo pipefail
build=$(realpath "${1:?usage: $0 <build-dir>}")

fuzz_target() {
    local target=$1 corpus=tests/fuzz/corpus/$2 max_len=$3
    local out=$build/fuzz-$target
    if ! command -v clang++ >/dev/null 2>&1; then
        echo "SKIPPED: clang++ is not installed, so $target cannot be built"
        exit 77
    fi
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
    cmake --build "$out" --target "$target" -j"$(nproc)" >/dev/null
    FUZZER=$out/tests/fuzz/$target
    FUZZ_LOG=$out/$target.log
    FUZZ_NAME=$target

    # Each committed input once.
    fuzz_run "$corpus"/*
    echo "$target: corpus of $(ls "$corpus" | wc -l) inputs replayed"

    # New inputs go to a scratch folder, so the committed corpus stays as it is.
    SCRATCH=$(mktemp -d)
    trap 'rm -rf "$SCRATCH"' EXIT
    fuzz_run -max_total_time="${MARLIX_FUZZ_SECONDS:-30}" -max_len="$max_len" -timeout=10 \
        -artifact_prefix="$out/" -print_final_stats=1 "$SCRATCH" "$corpus"
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$FUZZ_LOG"
    echo "$target: no property broken"
}

# libFuzzer's own failure status is 77, which ctest would take for a skip.
fuzz_run() {
    if ! "$FUZZER" -error_exitcode=1 -timeout_exitcode=1 "$@" >"$FUZZ_LOG" 2>&1; then
        grep -E 'property broken|ERROR|SUMMARY|Test unit written' "$FUZZ_LOG" || tail -n 20 "$FUZZ_LOG"
        echo "$FUZZ_NAME: FAILED (full output in $FUZZ_LOG)"
        exit 1
    fi
}
