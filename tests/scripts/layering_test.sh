#!/bin/bash
# The floors, read from the sources: the headless core (platform/, common/, names/, gamecfg/,
# model/) includes no header of widgets/, ui/ or app/, and none of it but the presenter's own
# files (common/MessageBoxes) reaches the message boxes, so the core cannot open a box; and no
# floor above platform/ calls the system itself. Needs git and the source tree.
cd "$(dirname "$0")/../.." || exit 1
if ! git rev-parse --show-toplevel >/dev/null 2>&1; then
    echo "SKIPPED: not a git checkout"
    exit 77
fi
status=0
up=$(git grep -n -E '#include "(widgets|ui|app)/' -- platform common names gamecfg model)
if [ -n "$up" ]; then
    echo "FAIL the core includes a header from above it:"
    echo "$up"
    status=1
fi
boxes=$(git grep -n -E 'MessageBoxes\.hpp|ShowMessageBox|AskMessageBox|MessagePresenter' -- \
    platform common names gamecfg model ':!common/MessageBoxes.*')
if [ -n "$boxes" ]; then
    echo "FAIL the core reaches the message boxes:"
    echo "$boxes"
    status=1
fi
# Only platform/ calls the system for files, folders, links, watches and processes, and reads
# the environment, the user and the C locale.
calls=$(git grep -n -E '(^|[^A-Za-z0-9_.>])(::)?(open|openat|stat|lstat|fstat|mkdir|rmdir|unlink|rename|renameat2|link|symlink|access|flock|memfd_create|inotify_init1|inotify_add_watch|readlink|realpath|fsync|lseek|opendir|readdir|syscall|getenv|secure_getenv|getuid|geteuid|newlocale)\(' -- \
    common names gamecfg model widgets ui app)
if [ -n "$calls" ]; then
    echo "FAIL a system call outside platform/:"
    echo "$calls"
    status=1
fi
[ $status = 0 ] && echo "ok   the core includes nothing above it and no message box; only platform/ calls the system"
exit $status
