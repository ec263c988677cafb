# Shared by tests/scripts/config_faults_*.sh: a scratch folder, a config fixture, one save by the
# save_name driver, and the checks that nothing was lost. Source it with the build folder as $1.
set -u

BUILD_DIR=${1:?usage: $0 <build-dir>}
DRIVER=$BUILD_DIR/tests/save_name
if [ ! -x "$DRIVER" ]; then
    echo "SKIPPED: $DRIVER is not built"
    exit 77
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/marlix-faults-XXXXXX") || exit 1
chmod 755 "$WORK"
MOUNTS=()
cleanup() {
    local i
    for ((i = ${#MOUNTS[@]} - 1; i >= 0; i--)); do
        umount "${MOUNTS[i]}" 2>/dev/null || umount -l "${MOUNTS[i]}" 2>/dev/null
    done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

FAILED=0
PASSED=0
NEW_NAME='^2New'

# Many lines, so the copy takes several writes; one name line in the middle.
fixture() {
    awk -v name="$1" 'BEGIN { for (i = 0; i < 8000; i++)
        if (i == 4000) printf "seta name \"%s\"\n", name; else printf "seta cvar%d \"%d\"\n", i, i * 7 }'
}
fixture '^1Old' >"$WORK/old.cfg"
fixture "$NEW_NAME" >"$WORK/new.cfg"
echo 'previous backup' >"$WORK/old.bak"

# fresh_config <folder>: the folder with the old config and an older backup in it.
fresh_config() {
    mkdir -p "$1"
    cp "$WORK/old.cfg" "$1/q3config.cfg"
    cp "$WORK/old.bak" "$1/q3config.cfg.bak"
}

# run_save <config path> [wrapper command...]: sets OUT (the boxes) and RC.
run_save() {
    local cfg=$1
    shift
    OUT=$("$@" "$DRIVER" "$cfg" "$NEW_NAME" 2>&1)
    RC=$?
}

fail() {
    echo "FAIL $CASE: $*"
    [ -n "${OUT:-}" ] && echo "     boxes: $OUT"
    CASE_OK=0
}

# check_save <case> <folder> <exit status> <old|new|either> <box text, "" for none>
# The config must be the complete old or new file, the one box shown, and no temp.new left.
check_save() {
    CASE=$1 CASE_OK=1
    local dir=$2 rc=$3 want=$4 box=$5
    [ "$RC" = "$rc" ] || fail "exit status $RC, expected $rc"
    check_content "$dir/q3config.cfg" "$want"
    if [ -n "$box" ]; then
        [ "$(printf '%s\n' "$OUT" | grep -c '^box: ')" = 1 ] || fail "expected exactly one box"
        grep -qF -- "box: OA Config File Error | $box | error" <<<"$OUT" || fail "box missing: $box"
    elif [ -n "$OUT" ]; then
        fail "unexpected output"
    fi
    [ -e "$dir/temp.new" ] || [ -L "$dir/temp.new" ] && fail "temp.new left behind"
    finish_case
}

# check_backup <case> <folder> <old|previous>: the .bak is the config's old content, or still the
# older backup that fresh_config put there.
check_backup() {
    CASE=$1 CASE_OK=1
    if [ "$3" = previous ]; then
        cmp -s "$2/q3config.cfg.bak" "$WORK/old.bak" || fail "the backup was changed"
    else
        check_content "$2/q3config.cfg.bak" old
    fi
    finish_case
}

check_content() {
    local file=$1 want=$2
    case $want in
    old) cmp -s "$file" "$WORK/old.cfg" || fail "$file is not the complete old file" ;;
    new) cmp -s "$file" "$WORK/new.cfg" || fail "$file is not the complete new file" ;;
    either) cmp -s "$file" "$WORK/old.cfg" || cmp -s "$file" "$WORK/new.cfg" ||
        fail "$file is neither the complete old nor the complete new file" ;;
    esac
}

finish_case() {
    if [ "$CASE_OK" = 1 ]; then
        echo "ok   $CASE"
        PASSED=$((PASSED + 1))
    else
        FAILED=1
    fi
}

# skip <reason>: one case the machine cannot do, said aloud.
SKIPS=0
skip() {
    echo "SKIPPED: $*"
    SKIPS=$((SKIPS + 1))
}

# The script's exit: 1 on any failure, 77 when nothing could run, else 0.
finish() {
    echo "$PASSED passed, $SKIPS skipped"
    [ "$FAILED" = 0 ] || exit 1
    [ "$PASSED" -gt 0 ] || exit 77
    exit 0
}
