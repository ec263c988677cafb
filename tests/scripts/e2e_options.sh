#!/usr/bin/env bash
# The program's options, without an X display: --help and --version print to standard output and
# exit 0; anything else prints the usage to standard error and exits 2. None of them opens a
# window or touches HOME. Argument: the build folder. Needs nothing else.
set -u
build=$(cd "$1" && pwd) || exit 1
[ -x "$build/marlix" ] || { echo "SKIPPED: $build/marlix is not built"; exit 77; }
src=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
version=$(sed -n 's/^project(marlix VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")

# Runs marlix with the arguments given, from an empty folder with an empty HOME; sets rc, out, err.
run() {
    mkdir -p "$tmp/home" "$tmp/work"
    out=$(cd "$tmp/work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" \
        "$build/marlix" "$@" 2>"$tmp/err")
    rc=$?
    err=$(cat "$tmp/err")
    written=$(find "$tmp/home" "$tmp/work" -mindepth 1)
    [ -z "$written" ] || fail "marlix $* wrote files: $written"
}

run --help
[ "$rc" -eq 0 ] && [ -z "$err" ] || fail "--help: status $rc, standard error: $err"
case $out in "Usage: marlix "*--version*) ;; *) fail "--help printed: $out" ;; esac
usage=$out

# GTK+'s own options are taken before the program's.
for args in "--version" "--display=:0.bogus --version"; do
    # shellcheck disable=SC2086
    run $args
    [ "$rc" -eq 0 ] && [ -z "$err" ] || fail "$args: status $rc, standard error: $err"
    [ "$out" = "marlix $version" ] || fail "$args printed: $out"
done

# Each with the word the first line of standard error names.
while read -r what word args; do
    # shellcheck disable=SC2086
    run $args
    [ "$rc" -eq 2 ] || fail "$args: status $rc, want 2"
    [ -z "$out" ] || fail "$args printed to standard output: $out"
    [ "$(printf '%s\n' "$err" | head -1)" = "marlix: unknown $what: $word" ] ||
        fail "$args: first line: $err"
    [ "$(printf '%s\n' "$err" | tail -n +2)" = "$usage" ] || fail "$args: no usage after it: $err"
done <<'CASES'
option --bogus --bogus
option -h -h
argument name name
option --version --help --version
argument extra --version extra
CASES
echo ok
