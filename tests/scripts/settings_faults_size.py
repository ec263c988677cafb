#!/usr/bin/env python3
"""A settings file far past the size bound, for real: 200 MB of favourites on disk. Loading and
saving it (the settings_save driver, as start-up and quit do) must warn, keep the defaults, leave
the file exactly as it was, and stay small: the driver's peak memory, read from getrusage of the
child, must stay under 64 MiB. Usage: settings_faults_size.py <build-dir>."""

import os
import subprocess
import sys
import tempfile

SIZE = 200 * 1000 * 1000
PEAK_LIMIT_KIB = 64 * 1024


def write_large(path):
    with open(path, "wb") as f:
        f.write(b"[General]\nName=big\n\n[Favorites]\nCount=9999999\n")
        block = b"".join(b"%d=favourite name number %d\n" % (i, i) for i in range(1, 20001))
        while f.tell() < SIZE:
            f.write(block)


def identity(path):
    st = os.stat(path)
    return st.st_ino, st.st_size, st.st_mtime_ns


def main():
    build = os.path.abspath(sys.argv[1])
    driver = os.path.join(build, "tests", "settings_save")
    if not os.access(driver, os.X_OK):
        print("FAILED: the driver %s is not built" % driver)
        return 1
    failures = []
    with tempfile.TemporaryDirectory(prefix="marlix-settings-size-") as work:
        ini = os.path.join(work, "marlix.ini")
        write_large(ini)
        before = identity(ini)
        proc = subprocess.Popen([driver, ini, "^1New", "/new.cfg", "fav"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        err = proc.stderr.read().decode(errors="replace")
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
        peak = usage.ru_maxrss  # KiB on Linux
        if proc.returncode != 3:
            failures.append("exit status %d, expected 3 (a box): %s" % (proc.returncode, err))
        for text in ("%s cannot be read (it is larger than 16 MiB), so the default settings are"
                     " used." % ini,
                     "The settings were not saved, because the settings file %s cannot be read"
                     % ini):
            if text not in err:
                failures.append("no box says %r; the boxes: %s" % (text, err))
        if identity(ini) != before:
            failures.append("the settings file changed")
        strays = [e for e in os.listdir(work) if e != "marlix.ini"]
        if strays:
            failures.append("files left beside it: %s" % strays)
        if peak > PEAK_LIMIT_KIB:
            failures.append("peak memory %d KiB, over %d KiB" % (peak, PEAK_LIMIT_KIB))
        print("a %d-byte settings file: exit %d, peak memory %d KiB" % (
            before[1], proc.returncode, peak))
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
