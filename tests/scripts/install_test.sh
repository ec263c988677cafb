#!/usr/bin/env bash
# Installs Marlix into a temporary prefix and checks it as a desktop would use it: the files in
# their places, the menu entry, metainfo and man page valid, and the installed program started
# from the menu entry (first start, warning box included) and from the terminal in another folder.
# Needs: a built marlix, desktop-file-utils, appstream, man-db, xdotool, and Xvfb (or a DISPLAY).
# The prefix holds a space, so that quoting faults in the launcher or the menu entry show.
# Usage: tests/scripts/install_test.sh BUILD_DIR   (from the repository root)
# With MARLIX_INSTALLED_PREFIX=P it checks an existing installation under P instead (the Debian
# package test uses it for /usr).
set -euo pipefail

build=$(readlink -f "${1:?usage: install_test.sh BUILD_DIR}")
src=$(pwd)
installed=${MARLIX_INSTALLED_PREFIX:-}
if [ -z "$installed" ]; then
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$src" -B "$build" >/dev/null
    fi
    if ! cmake --build "$build" --target marlix >/dev/null 2>&1 || [ ! -x "$build/marlix" ]; then
        echo "SKIPPED: no marlix binary in $build yet"
        exit 77
    fi
fi
for tool in desktop-file-validate appstreamcli man xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (tools/install-deps --test installs it)"
        exit 77
    fi
done

tmp=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

if [ -n "$installed" ]; then
    prefix=$installed
else
    prefix="$tmp/pre fix"
    cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
        cat "$tmp/install.log"
        fail "cmake --install"
    }
fi

desktop="$prefix/share/applications/io.github.marlix.Marlix.desktop"
metainfo="$prefix/share/metainfo/io.github.marlix.Marlix.metainfo.xml"
manpage="$prefix/share/man/man1/marlix.1.gz"
for f in bin/marlix lib/marlix/marlix share/marlix/chars/0.png share/marlix/chars/127.png \
    share/marlix/chars/stand-ins.ttf \
    share/icons/hicolor/16x16/apps/marlix.png share/icons/hicolor/32x32/apps/marlix.png \
    share/icons/hicolor/48x48/apps/marlix.png share/icons/hicolor/128x128/apps/marlix.png \
    share/icons/hicolor/scalable/apps/marlix.svg share/doc/marlix/copyright; do
    [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for f in bin/marlix lib/marlix/marlix lib/marlix/import-game-font; do
    [ -x "$prefix/$f" ] || fail "$f is not executable"
done
[ -f "$desktop" ] && [ -f "$metainfo" ] && [ -f "$manpage" ] || fail "menu entry, metainfo or man page missing"
"$prefix/lib/marlix/import-game-font" --help >/dev/null || fail "the installed import-game-font does not run"
glyphs=$(find "$prefix/share/marlix/chars" -name '*.png' | wc -l)
[ "$glyphs" -eq 128 ] || fail "$glyphs glyph images installed, want 128"

out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null) || fail "man -l: $out"
[ -z "$out" ] || fail "man page warnings: $out"
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manpage" 2>/dev/null)
for word in q3config.cfg temp.new q3config.cfg.bak .marlix/marlix.ini writeconfighere HOME chars/ .marlix/chars/ \
    tools/import-game-font; do
    grep -qF -- "$word" <<<"$page" || fail "the man page does not mention $word"
done

# The man page names the paths of this prefix, in the example commands quoted for the shell.
for path in "$prefix/share/marlix" "$prefix/lib/marlix/marlix" "$prefix/lib/marlix/import-game-font"; do
    grep -qF -- "$path" <<<"$page" || fail "the man page does not name $path"
done
if [ "$prefix" != /usr ]; then
    ! grep -qF /usr/lib/marlix <<<"$page" || fail "the man page names /usr/lib/marlix for $prefix"
    grep -qF -- "'$prefix/lib/marlix/import-game-font'" <<<"$page" || fail "the man page's command is not quoted"
fi

# The version a user sees in the software centre and the man page follows the project's.
version=$(sed -n 's/^project(marlix VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
zcat "$manpage" | head -1 | grep -qF "Marlix $version" || fail "man page is not for version $version"

# The menu entry's Exec and Path as a launcher reads them (values unescaped, %% back to %).
entry_value() {
    sed -n "s/^$1=//p" "$desktop" | sed 's/\\\\/\\/g; s/%%/%/g'
}
exec_line=$(entry_value Exec)
wm_class=$(entry_value StartupWMClass)
[ -n "$wm_class" ] || fail "the menu entry has no StartupWMClass"
work_dir=$(entry_value Path)
[ "$work_dir" = "$prefix/share/marlix" ] || fail "Path= is '$work_dir', want '$prefix/share/marlix'"

if command -v Xvfb >/dev/null; then
    # A private server: other tests' Marlix windows cannot be mistaken for ours. A random display
    # number, not the lowest free one: a server that another test is just ending can still answer
    # on a number it has already given up. A number in use makes Xvfb end without writing it.
    # -noreset: the server would otherwise reset when one run's program quits, and the next run,
    # connecting just then, would find no display.
    for _ in $(seq 10); do
        : >"$tmp/display"
        Xvfb ":$((RANDOM % 29800 + 200))" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
            3>"$tmp/display" 2>/dev/null &
        xvfb=$!
        for _ in $(seq 100); do
            if [ -s "$tmp/display" ] || ! kill -0 "$xvfb" 2>/dev/null; then
                break
            fi
            sleep 0.1
        done
        if [ -s "$tmp/display" ]; then
            pids+=("$xvfb")
            break
        fi
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    done
    [ -s "$tmp/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$tmp/display")"
elif [ -z "${DISPLAY:-}" ]; then
    echo "SKIPPED: no Xvfb and no DISPLAY to start the installed program on"
    exit 77
fi

# Waits for the main window of process $1, closing the first-start warning box on the way.
# Prints the main window's id.
main_window() {
    local pid=$1 wid
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || return 1
        wid=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Marlix$' 2>/dev/null | head -1)
        if [ -n "$wid" ]; then
            echo "$wid"
            return 0
        fi
        wid=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Warning$' 2>/dev/null | head -1)
        if [ -n "$wid" ]; then
            timeout 10 xdotool windowfocus --sync "$wid" key Return 2>/dev/null || true
        fi
        sleep 0.1
    done
    return 1
}

# Quits through the main window's Escape key, so that the settings are written as on a real exit.
quit_and_wait() {
    local pid=$1 wid=$2 i
    # A key sent the moment the window maps can be lost, so it is repeated each second.
    for i in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        if [ $((i % 10)) -eq 1 ]; then
            timeout 10 xdotool windowfocus --sync "$wid" key Escape 2>/dev/null || true
        fi
        sleep 0.1
    done
    return 1
}

# Starts the command after $1..$3 in folder $2 with HOME=$3, waits for its main window and quits
# through it; $1 says how it was started.
run_installed() {
    local how=$1 dir=$2 home=$3 pid wid
    shift 3
    (cd "$dir" && HOME="$home" exec "$@" >"$tmp/run.log" 2>&1) &
    pid=$!
    pids+=("$pid")
    wid=$(main_window "$pid") || {
        cat "$tmp/run.log"
        fail "started $how, the main window did not appear"
    }
    # Docks match the window to its menu entry by the window's class.
    xdotool search --all --pid "$pid" --class "^$wm_class\$" 2>/dev/null | grep -qx "$wid" ||
        fail "started $how, the main window's class is not StartupWMClass=$wm_class"
    quit_and_wait "$pid" "$wid" || fail "started $how, the program did not quit on Escape"
}

# First start from the menu: a fresh home, so the program warns that no game config exists.
# A marker in the data folder (say one an older version made there) is not the user's: the
# settings still go to ~/.marlix/ (a package's files are not touched for this test).
home1="$tmp/home one"
mkdir -p "$home1"
[ -n "$installed" ] || : >"$work_dir/writeconfighere"
eval "menu_command=($exec_line)"
run_installed "from the menu entry" "$work_dir" "$home1" "${menu_command[@]}"
[ -f "$home1/.marlix/marlix.ini" ] || fail "the settings did not go to ~/.marlix/marlix.ini"
[ ! -e "$work_dir/marlix.ini" ] || fail "settings were written into the data folder"
[ -n "$installed" ] || rm "$work_dir/writeconfighere"

# A complete glyph set in ~/.marlix/chars/ replaces the installed one, with the same strict
# checks: one damaged file there ends the start with its error box.
home3="$tmp/home three"
mkdir -p "$home3/.marlix/chars"
cp "$prefix"/share/marlix/chars/*.png "$home3/.marlix/chars/"
echo "not a png" >"$home3/.marlix/chars/65.png"
(cd "$tmp" && HOME="$home3" exec "$prefix/bin/marlix" >"$tmp/run.log" 2>&1) &
pid=$!
pids+=("$pid")
for _ in $(seq 200); do
    wid=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Error$' 2>/dev/null | head -1) || true
    if [ -n "$wid" ] || ! kill -0 "$pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
[ -n "$wid" ] || fail "no error box for a damaged glyph in ~/.marlix/chars: $(cat "$tmp/run.log")"
timeout 10 xdotool windowfocus --sync "$wid" key Return 2>/dev/null || true
status=0
wait "$pid" || status=$?
[ "$status" -ne 0 ] || fail "a damaged glyph in ~/.marlix/chars did not end the start"
grep -qF "$home3/.marlix/chars/65.png" "$tmp/run.log" ||
    fail "the error does not name ~/.marlix/chars/65.png: $(cat "$tmp/run.log")"

# From a terminal in another folder, with a game config in place: the launcher must find the
# glyphs and keep the program out of the folder it was started from.
home2="$tmp/home two"
mkdir -p "$home2/.openarena/baseoa" "$tmp/elsewhere"
cp "$src/tests/fixtures/q3config.cfg" "$home2/.openarena/baseoa/"
run_installed "by bin/marlix from another folder" "$tmp/elsewhere" "$home2" "$prefix/bin/marlix"
[ -z "$(ls -A "$tmp/elsewhere")" ] || fail "the program wrote into the folder it was started from"
echo "install test passed: $prefix"
