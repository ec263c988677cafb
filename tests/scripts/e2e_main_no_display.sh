#!/usr/bin/env bash
# Without an X display Marlix says so in one line on standard error and exits non-zero, leaving
# no settings file. Argument: the build folder. Needs nothing else.
set -u
build=$(cd "$1" && pwd) || exit 1
[ -x "$build/marlix" ] || { echo "SKIPPED: $build/marlix is not built"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=$(cd "$(dirname "$0")/../.." && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" \
    "$build/marlix" 2>"$home/err")
rc=$?
err=$(cat "$home/err")
fail() { echo "FAIL: $*"; exit 1; }
[ "$rc" -ne 0 ] || fail "exit status 0 without a display"
[ -z "$out" ] || fail "standard output: $out"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "not one line on standard error: $err"
case $err in *display*) ;; *) fail "the line does not mention the display: $err" ;; esac
[ ! -e "$home/.marlix/marlix.ini" ] || fail "settings written"
echo ok
