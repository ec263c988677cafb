#!/bin/bash
# Saves refused by file permissions, run as an ordinary user: as root through
# setpriv --reuid=65534 (root ignores modes), otherwise as the user running the tests.
. "$(dirname "$0")/../tools/config_faults_lib.bash"

AS_USER=()
if [ "$(id -u)" = 0 ]; then
    if ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
        echo "SKIPPED: running as root and setpriv cannot switch to user 65534"
        exit 77
    fi
    AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    # The driver may lie under a folder that user cannot enter.
    cp "$DRIVER" "$WORK/save_name" && chmod 755 "$WORK/save_name" && DRIVER=$WORK/save_name
fi
# own_by_user <path...>: owned by the user the saves run as.
own_by_user() {
    [ ${#AS_USER[@]} = 0 ] || chown 65534:65534 "$@"
}

# A folder the user may read but not write: no temp.new can be made.
dir=$WORK/locked
fresh_config "$dir"
chmod 755 "$dir"
chmod 644 "$dir/q3config.cfg"
[ ${#AS_USER[@]} = 0 ] && chmod 555 "$dir"
run_save "$dir/q3config.cfg" "${AS_USER[@]}"
check_save "folder without write permission" "$dir" 1 old " Th file: $dir/q3config.cfg cannot be opened.Please set a valid config file in MARLIX configuration options."
check_backup "folder without write permission: backup untouched" "$dir" previous
chmod 755 "$dir"

# A config the user may not read, in a folder the user may write.
dir=$WORK/unreadable
fresh_config "$dir"
own_by_user "$dir"
chmod 777 "$dir"
chmod 000 "$dir/q3config.cfg"
run_save "$dir/q3config.cfg" "${AS_USER[@]}"
chmod 644 "$dir/q3config.cfg"
check_save "unreadable config" "$dir" 1 old " Th file: $dir/q3config.cfg cannot be opened.Please set a valid config file in MARLIX configuration options."

# A private config (it may hold an rcon password) stays private after the save.
dir=$WORK/private
fresh_config "$dir"
chmod 600 "$dir/q3config.cfg"
own_by_user "$dir" "$dir/q3config.cfg" "$dir/q3config.cfg.bak"
run_save "$dir/q3config.cfg" "${AS_USER[@]}"
check_save "private config" "$dir" 0 new ""
CASE="private config: mode and owner kept" CASE_OK=1
[ "$(stat -c %a "$dir/q3config.cfg")" = 600 ] || fail "mode is $(stat -c %a "$dir/q3config.cfg"), not 600"
[ "$(stat -c %u "$dir/q3config.cfg")" = "$(stat -c %u "$dir")" ] || fail "owner changed"
finish_case

finish
