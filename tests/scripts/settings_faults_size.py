#!/usr/bin/env python3
"""Settings files near and far past the size bound, for real, loaded and saved by the
settings_save driver as start-up and quit do. 200 MB of favourites must give the warning, the
defaults and a file left exactly as it was, with the driver's peak memory (getrusage of the child)
under 64 MiB. Just under the bound, half a million favourites must load and save, and in bounded
memory (under 256 MiB); lookups that scanned the whole section for every key would never finish.
Usage: settings_faults_size.py <build-dir>."""

import os
import subprocess
import sys
import tempfile
import time

BOUND = 16 << 20


def write_favourites(path, size):
    """A settings file of about size bytes (never more), favourites numbered from 1; their count."""
    with open(path, "wb") as f:
        f.write(b"[General]\nName=big\n\n[Favorites]\n")
        number = 0
        while True:
            block = b"".join(b"%d=favourite name number %d\n" % (i, i)
                             for i in range(number + 1, number + 20001))
            if f.tell() + len(block) + 20 > size:
                f.write(b"Count=%d\n" % number)
                return number
            f.write(block)
            number += 20000


def run_driver(driver, ini):
    """Exit status, the boxes it printed, and its peak memory in KiB."""
    with tempfile.TemporaryFile() as boxes:
        proc = subprocess.Popen([driver, ini, "^1New", "/new.cfg", "fav"],
                                stdout=subprocess.DEVNULL, stderr=boxes)
        # Lookups in quadratic time would take hours; five minutes means they never end.
        deadline = time.monotonic() + 300
        while True:
            pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
            if pid:
                break
            if time.monotonic() > deadline:
                proc.kill()
                _, status, usage = os.wait4(proc.pid, 0)
                break
            time.sleep(0.1)
        proc.returncode = os.waitstatus_to_exitcode(status)
        boxes.seek(0)
        err = boxes.read().decode(errors="replace")
    return proc.returncode, err, usage.ru_maxrss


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
        write_favourites(ini, 200 * 1000 * 1000)
        before = identity(ini)
        code, err, peak = run_driver(driver, ini)
        if code != 3:
            failures.append("200 MB: exit status %d, expected 3 (a box): %s" % (code, err))
        for text in ("%s cannot be read (it is larger than 16 MiB), so the default settings are"
                     " used." % ini,
                     "The settings were not saved, because the settings file %s cannot be read"
                     % ini):
            if text not in err:
                failures.append("200 MB: no box says %r; the boxes: %s" % (text, err))
        if identity(ini) != before:
            failures.append("200 MB: the settings file changed")
        strays = [e for e in os.listdir(work) if e != "marlix.ini"]
        if strays:
            failures.append("200 MB: files left beside it: %s" % strays)
        if peak > 64 * 1024:
            failures.append("200 MB: peak memory %d KiB, over 64 MiB" % peak)
        print("a %d-byte settings file: exit %d, peak memory %d KiB" % (before[1], code, peak))

        count = write_favourites(ini, BOUND)
        size = os.path.getsize(ini)
        code, err, peak = run_driver(driver, ini)
        with open(ini, "rb") as f:
            saved = f.read()
        if code != 0:
            failures.append("under the bound: exit status %d: %s" % (code, err))
        # The driver saves one favourite; numbered keys past the new count stay as they were.
        for line in (b"\nName=^1New\n", b"\n1=fav\n", b"\nCount=1\n",
                     b"\n%d=favourite name number %d\n" % (count, count)):
            if line not in saved:
                failures.append("under the bound: the saved file lacks %r" % line)
        if peak > 256 * 1024:
            failures.append("under the bound: peak memory %d KiB, over 256 MiB" % peak)
        print("a %d-byte settings file of %d favourites: exit %d, peak memory %d KiB"
              % (size, count, code, peak))
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
