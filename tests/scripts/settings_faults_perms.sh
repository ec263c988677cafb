#!/usr/bin/env bash
# Permission errors around the settings file, for real: a file without read permission and a
# folder without write permission. Root ignores modes, so as root the driver runs as the user
# nobody (setpriv). Usage: settings_faults_perms.sh <build-dir>, from the repository root.
set -uo pipefail
build=$(realpath "${1:?usage: settings_faults_perms.sh <build-dir>}")
source tests/tools/settings_faults.bash
trap 'chmod -R u+rwx "$work"; rm -rf "$work"' EXIT

as=()
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null 2>&1; then
        echo "SKIPPED: running as root without setpriv, so permissions cannot be tested"
        exit 77
    fi
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    # The driver must be reachable for that user; a copy in the scratch folder is.
    cp "$driver" "$work/settings_save"
    driver="$work/settings_save"
fi
owner() { [ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$@"; true; }

mkdir "$work/unreadable"
printf '%s' "$OLD" >"$work/unreadable/marlix.ini"
owner "$work/unreadable"
chmod 000 "$work/unreadable/marlix.ini"
expect_failed_save "file without read permission" "$work/unreadable/marlix.ini" \
    "$work/unreadable/marlix.ini cannot be read (Permission denied), so the default settings are used.
The settings were not saved, because the settings file $work/unreadable/marlix.ini" "${as[@]}"

mkdir "$work/readonly"
printf '%s' "$OLD" >"$work/readonly/marlix.ini"
owner "$work/readonly"
chmod 555 "$work/readonly"
expect_failed_save "folder without write permission" "$work/readonly/marlix.ini" \
    "could not be saved to $work/readonly/marlix.ini (Permission denied)" "${as[@]}"

finish
