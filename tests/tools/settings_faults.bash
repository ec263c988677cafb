# Shared by tests/scripts/settings_faults_*.sh: runs the settings_save driver against a prepared
# settings file and checks what a failed save must leave: the box, the old file, no temporary file.
# Source it after setting build=<build dir>.

driver="$build/tests/settings_save"
if [ ! -x "$driver" ]; then
    echo "FAILED: the driver $driver is not built"
    exit 1
fi
work=$(mktemp -d /tmp/marlix-settings-faults-XXXXXX)
chmod 755 "$work"
failures=0
OLD=$'; hand-written note\n[General]\nName=old\n\n[Favorites]\nCount=2\n1=keep\n2=these\n'

# all_said <output> <texts, one a line>: true when the output holds every one of the texts.
all_said() {
    local text
    while IFS= read -r text; do
        grep -qF -- "$text" <<<"$1" || return 1
    done <<<"$2"
}

# expect_failed_save <what> <ini> <texts the boxes must hold, one a line> [driver prefix...]
# The save runs with a new name and many favourites; it must exit 3 (a box was shown), leave the
# old content in place and no marlix.ini.* beside it.
expect_failed_save() {
    local what=$1 ini=$2 pattern=$3
    shift 3
    local favs=()
    for i in $(seq 1 200); do favs+=("favourite number $i"); done
    local err rc
    err=$("$@" "$driver" "$ini" "^1New" /new.cfg "${favs[@]}" 2>&1 >/dev/null)
    rc=$?
    local content
    content=$(cat "$ini" 2>/dev/null; echo x)
    local strays
    strays=$(find "$(dirname "$ini")" -maxdepth 1 -name 'marlix.ini.*' | wc -l)
    if [ "$rc" -ne 3 ]; then
        echo "FAILED: $what: exit status $rc, expected 3 (an error box); output: $err"
        failures=$((failures + 1))
    elif ! all_said "$err" "$pattern"; then
        echo "FAILED: $what: the boxes do not say \"$pattern\": $err"
        failures=$((failures + 1))
    elif [ "$content" != "${OLD}x" ]; then
        echo "FAILED: $what: the settings file changed"
        failures=$((failures + 1))
    elif [ "$strays" -ne 0 ]; then
        echo "FAILED: $what: $strays temporary files left"
        failures=$((failures + 1))
    else
        echo "ok: $what: ${err//$'\n'/ | }"
    fi
}

finish() {
    [ "$failures" -eq 0 ] && echo "all checks passed" && return 0
    echo "$failures checks failed"
    return 1
}
