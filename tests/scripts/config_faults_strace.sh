#!/bin/bash
# Saves that meet injected system-call errors, and saves killed at each file-changing system call,
# through strace. Needs strace and the right to trace a child process.
. "$(dirname "$0")/../tools/config_faults_lib.bash"

if ! command -v strace >/dev/null; then
    echo "SKIPPED: strace is not installed"
    exit 77
fi
if ! strace -o /dev/null true 2>/dev/null; then
    echo "SKIPPED: strace cannot trace here (ptrace not permitted)"
    exit 77
fi

# Box texts; @CFG@ stands for the config path and @BAK@ for its backup path.
CANNOT_WRITE="A new file could not be written for: @CFG@. No changes were made."
CANNOT_CLOSE="The new OA config file could not be closed for: @CFG@. No changes were made."
CANNOT_READ=" The config file could not be read.No changes were made."
CANNOT_SET="Could not set the new file for: @CFG@ as OA config file. The config file and its backup @BAK@ were left as they were."
CANNOT_SET_NO_BACKUP="Could not set the new file for: @CFG@ as OA config file. The config file was left as it was; it has no backup."
OLD_NOT_CLOSED="The config file: @CFG@ could not be closed.No changes were made."

# first_read <folder>: the ordinal, among all read calls of a clean save, of the first read of the
# config file (the loader's reads of libraries come before it).
first_read() {
    local cfg=$1/q3config.cfg log=$WORK/reads.log
    fresh_config "$1"
    strace -o "$log" -e trace=openat,read "$DRIVER" "$cfg" "$NEW_NAME" >/dev/null
    awk -v cfg="\"$cfg\"" '
        /^read\(/ { n++; split($0, a, "[(,]"); if (a[2] == fd) { print n; exit } }
        /^openat\(/ && index($0, cfg) { split($0, r, "= "); fd = r[2] + 0 }' "$log"
}

# inject <case> <calls> <fault> <exit status> <old|new> <box text or ""> [<old|previous> backup]
# One save in a fresh folder with strace giving <calls> the fault.
inject() {
    local dir=$WORK/inject-$((++INJECTED))
    local box=${6//@CFG@/$dir/q3config.cfg}
    box=${box//@BAK@/$dir//q3config.cfg.bak}
    fresh_config "$dir"
    run_save "$dir/q3config.cfg" strace -o /dev/null -e trace="$2" -e inject="$2:$3"
    check_save "$1" "$dir" "$4" "$5" "$box"
    [ $# -lt 7 ] || check_backup "$1: backup is the $7 file" "$dir" "$7"
}
INJECTED=0
RENAMES=rename,renameat,renameat2

inject "no space at the first write" write error=ENOSPC:when=1 1 old "$CANNOT_WRITE" previous
inject "I/O error at the second write, mid-copy" write error=EIO:when=2 1 old "$CANNOT_WRITE"
inject "fsync of the new file fails" fsync,fdatasync error=EIO:when=1 1 old "$CANNOT_CLOSE" previous
inject "final rename fails" $RENAMES error=EXDEV:when=1 1 old "$CANNOT_SET" previous
# A folder turned read-only during the save: no backup can be staged and the rename fails.
inject "final rename fails in a folder turned read-only" link,linkat,$RENAMES error=EROFS 1 old "$CANNOT_SET" previous
inject "the backup's rename fails" $RENAMES error=EXDEV:when=2 0 new "" previous
inject "no hard links on this file system" link,linkat error=EPERM 0 new "" old
inject "no space for the backup's hard link" link,linkat error=ENOSPC 0 new "" old
inject "I/O error at the backup's hard link" link,linkat error=EIO 0 new "" old
# Neither a link nor a copy: only calls on the backup's temporary name fail.
dir=$WORK/no-backup
fresh_config "$dir"
run_save "$dir/q3config.cfg" strace -o /dev/null -P "$dir//q3config.cfg.bak.new" \
    -e trace=link,linkat,openat -e inject=link,linkat:error=EIO -e inject=openat:error=ENOSPC
check_save "no backup can be made" "$dir" 0 new ""
check_backup "no backup can be made: the older backup stays" "$dir" previous
# The final rename fails where no backup was: the box claims none, and none is made.
dir=$WORK/rename-no-backup
fresh_config "$dir"
rm "$dir/q3config.cfg.bak"
run_save "$dir/q3config.cfg" strace -o /dev/null -e trace=$RENAMES -e inject=$RENAMES:error=EXDEV:when=1
check_save "final rename fails without a backup" "$dir" 1 old "${CANNOT_SET_NO_BACKUP//@CFG@/$dir/q3config.cfg}"
CASE="final rename fails without a backup: none is made" CASE_OK=1
[ -e "$dir/q3config.cfg.bak" ] && fail "a backup was made"
finish_case

# The old file's close fails after a good copy: the save stops before anything takes its place.
dir=$WORK/close-old
fresh_config "$dir"
run_save "$dir/q3config.cfg" strace -o /dev/null -P "$dir/q3config.cfg" -e trace=close -e inject=close:error=EIO:when=1
check_save "closing the old file fails after a good copy" "$dir" 1 old "${OLD_NOT_CLOSED//@CFG@/$dir/q3config.cfg}"
check_backup "closing the old file fails after a good copy: backup untouched" "$dir" previous

# A private config stays private when its mode cannot be given to the new file: temp.new is made
# private from the start, so the failed fchmod leaves it so (a looser umask shows a wider start).
dir=$WORK/private-no-chmod
fresh_config "$dir"
chmod 600 "$dir/q3config.cfg"
saved_umask=$(umask)
umask 022
run_save "$dir/q3config.cfg" strace -o /dev/null -e trace=fchmod,chmod,fchmodat -e inject=fchmod,chmod,fchmodat:error=EPERM
umask "$saved_umask"
check_save "private config whose mode cannot be set" "$dir" 0 new ""
CASE="private config whose mode cannot be set: the new file is private" CASE_OK=1
[ "$(stat -c %a "$dir/q3config.cfg")" = 600 ] || fail "mode is $(stat -c %a "$dir/q3config.cfg"), not 600"
finish_case

# A config that appears while the new one is being created (the game started meanwhile) is saved
# into, never replaced by the name line alone: the first rename into place is held for three
# seconds while another process puts a config there. Once with the rename that refuses to replace
# and once on a file system without it (renameat2 refused), where a hard link refuses instead.
for how in renameat2 link; do
    dir=$WORK/appears-$how
    mkdir -p "$dir"
    faults=(-e inject=rename,renameat,renameat2,link,linkat:delay_enter=3000000:when=1)
    [ $how = link ] && faults=(-e inject=renameat2:error=EINVAL
        -e inject=rename,renameat,link,linkat:delay_enter=3000000:when=1)
    (
        while [ ! -e "$dir/temp.new" ]; do sleep 0.01; done
        cp "$WORK/old.cfg" "$WORK/appearing-$how" && mv "$WORK/appearing-$how" "$dir/q3config.cfg"
    ) &
    watcher=$!
    OUT=$(strace -o /dev/null -P "$dir/temp.new" -e trace=rename,renameat,renameat2,link,linkat \
        "${faults[@]}" "$DRIVER" "$dir/q3config.cfg" "$NEW_NAME" --create 2>&1)
    RC=$?
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    check_save "a config appearing while one is created is saved into ($how)" "$dir" 0 new ""
    check_backup "a config appearing while one is created ($how): its backup" "$dir" old
done

n=$(first_read "$WORK/probe-read")
if [ -n "$n" ]; then
    inject "read error in the old file" read error=EIO:when=$n 1 old "$CANNOT_READ" previous
else
    skip "could not find the config file's first read in a trace"
fi

# A kill at every file-changing call: the config must be the complete old or new file at each,
# never the same file as its backup, and the next save must succeed and leave no temp.new.
CALLS=openat,write,fsync,fdatasync,close,unlink,unlinkat,link,linkat,rename,renameat,renameat2,fchmod,fchown
dir=$WORK/kill
fresh_config "$dir"
strace -o "$WORK/calls.log" -e trace=$CALLS "$DRIVER" "$dir/q3config.cfg" "$NEW_NAME" >/dev/null
kills=0
for call in ${CALLS//,/ }; do
    count=$(grep -c "^$call(" "$WORK/calls.log")
    for ((n = 1; n <= count; n++)); do
        fresh_config "$dir"
        run_save "$dir/q3config.cfg" strace -o /dev/null -e trace=$call -e inject=$call:signal=SIGKILL:when=$n
        CASE="killed at $call #$n" CASE_OK=1
        [ "$RC" = 137 ] || [ "$RC" = 0 ] || fail "exit status $RC"
        check_content "$dir/q3config.cfg" either
        # One file under both names would let the game's next write in place change the backup.
        [ "$(stat -c %d:%i "$dir/q3config.cfg")" != "$(stat -c %d:%i "$dir/q3config.cfg.bak")" ] ||
            fail "the config and its backup are one file"
        if [ "$CASE_OK" = 1 ]; then
            OUT=
            run_save "$dir/q3config.cfg"
            [ "$RC" = 0 ] || fail "the save after the kill failed"
            check_content "$dir/q3config.cfg" new
            [ -e "$dir/temp.new" ] && fail "temp.new left after the next save"
            [ -e "$dir/q3config.cfg.bak.new" ] && fail "q3config.cfg.bak.new left after the next save"
        fi
        [ "$CASE_OK" = 1 ] && kills=$((kills + 1)) || FAILED=1
    done
done
CASE="$kills kills, each leaving a complete config" CASE_OK=1
[ "$kills" -gt 10 ] || fail "too few file-changing calls seen in the trace"
finish_case

finish
