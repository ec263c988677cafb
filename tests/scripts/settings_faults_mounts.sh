#!/usr/bin/env bash
# Real storage failures under the settings file: a full disk (a 64 KiB tmpfs filled up) and a
# read-only bind mount. Both need root and permission to mount; without them the test is skipped.
# Usage: settings_faults_mounts.sh <build-dir>, from the repository root.
set -uo pipefail
build=$(realpath "${1:?usage: settings_faults_mounts.sh <build-dir>}")
source tests/tools/settings_faults.bash
mounts=()
cleanup() {
    for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: mounting a full tmpfs and a read-only bind mount needs root"
    exit 77
fi
mkdir "$work/full" "$work/rw" "$work/ro"
if ! mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
    echo "SKIPPED: this machine does not allow mounting a tmpfs"
    exit 77
fi
mounts+=("$work/full")
printf '%s' "$OLD" >"$work/full/marlix.ini"
dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null
expect_failed_save "full disk" "$work/full/marlix.ini" "(No space left on device)"

printf '%s' "$OLD" >"$work/rw/marlix.ini"
if ! mount --bind "$work/rw" "$work/ro" 2>/dev/null; then
    echo "SKIPPED: this machine does not allow bind mounts"
    exit 77
fi
mounts=("$work/ro" "${mounts[@]}")
if ! mount -o remount,bind,ro "$work/ro" 2>/dev/null; then
    echo "SKIPPED: this machine does not allow read-only bind mounts"
    exit 77
fi
expect_failed_save "read-only bind mount" "$work/ro/marlix.ini" "(Read-only file system)"

finish
