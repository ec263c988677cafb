#!/bin/bash
# Saves on a full disk, a read-only folder and a busy config path, made with real mounts.
# Needs root (it mounts a tmpfs and bind mounts, all under a scratch folder it removes).
. "$(dirname "$0")/../tools/config_faults_lib.bash"

if [ "$(id -u)" != 0 ]; then
    echo "SKIPPED: mount tests need root"
    exit 77
fi
if ! mkdir "$WORK/probe" || ! mount -t tmpfs -o size=64k tmpfs "$WORK/probe" 2>/dev/null; then
    echo "SKIPPED: this machine does not allow mounts"
    exit 77
fi
umount "$WORK/probe"

# mount_tmpfs <folder> <size>
mount_tmpfs() {
    mkdir -p "$1" && mount -t tmpfs -o "size=$2" tmpfs "$1" && MOUNTS+=("$1")
}

# Full disk: no room at all, then room for only part of the new file.
for room in none part; do
    dir=$WORK/full-$room
    size=$(($(stat -c %s "$WORK/old.cfg") * 3 / 2 + 8192))
    mount_tmpfs "$dir" "$size" || { skip "tmpfs mount failed"; continue; }
    fresh_config "$dir"
    avail=$(df -B1 --output=avail "$dir" | tail -1)
    keep=0
    [ $room = part ] && keep=$(($(stat -c %s "$WORK/new.cfg") / 3))
    dd if=/dev/zero of="$dir/filler" bs=4096 count=$(((avail - keep) / 4096)) 2>/dev/null
    run_save "$dir/q3config.cfg"
    if grep -qF "box: OA Config File Error | The new OA config file could not be closed for: $dir/q3config.cfg. No changes were made. | error" <<<"$OUT"; then
        box="The new OA config file could not be closed for: $dir/q3config.cfg. No changes were made."
    else
        box="A new file could not be written for: $dir/q3config.cfg. No changes were made."
    fi
    check_save "full disk ($room free)" "$dir" 1 old "$box"
    check_backup "full disk ($room free): backup untouched" "$dir" previous
done

# Read-only bind mount over the config folder.
dir=$WORK/ro
fresh_config "$dir"
if mount --bind "$dir" "$dir" && MOUNTS+=("$dir") && mount -o remount,bind,ro "$dir"; then
    run_save "$dir/q3config.cfg"
    check_save "read-only folder" "$dir" 1 old " Th file: $dir/q3config.cfg cannot be opened.Please set a valid config file in MARLIX configuration options."
else
    skip "read-only bind mount failed"
fi

# A file bind-mounted over the config: every step works but the final rename (EBUSY).
dir=$WORK/busy
fresh_config "$dir"
cp "$WORK/old.cfg" "$WORK/mounted.cfg"
if mount --bind "$WORK/mounted.cfg" "$dir/q3config.cfg" && MOUNTS+=("$dir/q3config.cfg"); then
    run_save "$dir/q3config.cfg"
    check_save "final rename refused" "$dir" 1 old "Could not set the new file for: $dir/q3config.cfg as OA config file. The config file and its backup $dir//q3config.cfg.bak were left as they were."
    check_backup "final rename refused: the older backup stays" "$dir" previous
else
    skip "file bind mount failed"
fi

finish
