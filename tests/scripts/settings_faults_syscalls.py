#!/usr/bin/env python3
"""Loads and saves the settings file with a kill, then an error, injected at each file-changing
system call in turn (strace -e inject). After every run marlix.ini must hold the complete old or
the complete new file, a run that exits 0 must have written the new one, and a failed save must
leave no temporary file. After a kill, a normal start and quit must leave marlix.ini alone in its
folder: whatever the kill left at the temporary name is replaced. Needs strace (exit 77 without it) and the settings_save driver.
Usage: settings_faults_syscalls.py <build-dir>, from the repository root."""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from e2e import read  # noqa: E402

SYSCALLS = ["openat", "open", "creat", "read", "write", "pwrite64", "writev", "fchmod",
            "fchmodat", "fchown", "fchownat", "fsync", "fdatasync", "close", "rename",
            "renameat", "renameat2", "unlink", "unlinkat", "link", "linkat", "ftruncate",
            "mkdir", "mkdirat"]
ERRORS = {"write": "ENOSPC", "pwrite64": "ENOSPC", "writev": "ENOSPC", "openat": "EACCES",
          "open": "EACCES", "creat": "EACCES", "rename": "EXDEV", "renameat": "EXDEV",
          "renameat2": "EXDEV"}

OLD = (b"; hand-written note\n[General]\nName=old\nOAConfigFile=/old.cfg\n\n[Window]\nLeft=3\n\n"
       b"[Favorites]\nCount=5\n1=a\n2=b\n3=c\n4=d\n5=e\n")
ARGS = ["^1New^7Name", "/home/user/.openarena/baseoa/q3config.cfg", "x", " spaced ", "z\\"]


def usable_syscalls():
    """The names strace knows on this machine's architecture."""
    names = []
    for name in SYSCALLS:
        probe = subprocess.run(["strace", "-qq", "-o", os.devnull, "-e", "trace=" + name, "true"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if probe.returncode == 0:
            names.append(name)
    return names


class Case:
    """One starting state of the settings folder: no file, a file, or a link to a file."""

    def __init__(self, name, old, link):
        self.name, self.old, self.link = name, old, link

    def prepare(self, root):
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(os.path.join(root, "real"))
        ini = os.path.join(root, "marlix.ini")
        target = os.path.join(root, "real", "marlix.ini") if self.link else ini
        if self.link:
            os.symlink("real/marlix.ini", ini)
        if self.old is not None:
            with open(target, "wb") as f:
                f.write(self.old)
        return ini, target


def main():
    build = os.path.abspath(sys.argv[1])
    driver = os.path.join(build, "tests", "settings_save")
    if shutil.which("strace") is None:
        print("SKIPPED: strace is not installed, so no system call can be made to fail")
        return 77
    if not os.access(driver, os.X_OK):
        print("FAILED: the driver %s is not built" % driver)
        return 1
    if subprocess.run(["strace", "-qq", "-o", os.devnull, "true"]).returncode != 0:
        print("SKIPPED: strace cannot trace here (ptrace not permitted)")
        return 77

    syscalls = usable_syscalls()
    cases = [Case("old file", OLD, False), Case("no file yet", None, False),
             Case("link to a file", OLD, True)]
    failures = []
    runs = 0
    hits = {"kill": 0, "error": 0}
    work = tempfile.mkdtemp(prefix="marlix-settings-faults-")
    try:
        root = os.path.join(work, "cfg")
        log = os.path.join(work, "strace.log")
        for case in cases:
            ini, target = case.prepare(root)
            done = subprocess.run([driver, ini] + ARGS, stderr=subprocess.PIPE)
            new = read(target)
            if done.returncode != 0 or new is None or new == case.old:
                failures.append("%s: the plain save failed (%d): %s"
                                % (case.name, done.returncode, done.stderr.decode(errors="replace")))
                continue
            for mode in ("kill", "error"):
                for sc in syscalls:
                    action = ("signal=SIGKILL" if mode == "kill"
                              else "error=" + ERRORS.get(sc, "EIO"))
                    n = 1
                    while True:
                        ini, target = case.prepare(root)
                        proc = subprocess.run(
                            ["strace", "-f", "-qq", "-o", log, "-e", "trace=" + sc,
                             "-e", "inject=%s:%s:when=%d" % (sc, action, n), driver, ini] + ARGS,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                        runs += 1
                        with open(log, "rb") as f:
                            hit = (b"INJECTED" in f.read()) if mode == "error" else \
                                proc.returncode == -9
                        got = read(target)
                        where = "%s, %s at %s #%d" % (case.name, mode, sc, n)
                        if got not in (case.old, new):
                            failures.append("%s: marlix.ini is neither the old nor the new file:"
                                            " %r" % (where, got))
                        if case.link and not os.path.islink(ini):
                            failures.append("%s: the link was replaced by a file" % where)
                        if mode == "error":
                            if proc.returncode == 0 and got != new:
                                failures.append("%s: failure reported as success" % where)
                            if proc.returncode != 0 and got == new != case.old:
                                failures.append("%s: saved, yet reported as failed: %s" % (
                                    where, proc.stderr.decode(errors="replace").strip()))
                            strays = [e for e in os.listdir(os.path.dirname(target))
                                      if e.startswith("marlix.ini.")]
                            if strays:
                                failures.append("%s: temporary files left: %s" % (where, strays))
                        if mode == "kill" and hit:
                            again = subprocess.run([driver, ini] + ARGS, stderr=subprocess.PIPE)
                            left = sorted(e for e in os.listdir(os.path.dirname(target))
                                          if e.startswith("marlix.ini"))
                            if again.returncode != 0 or read(target) != new:
                                failures.append("%s: the next save failed (%d): %s" % (
                                    where, again.returncode,
                                    again.stderr.decode(errors="replace").strip()))
                            if left != ["marlix.ini"]:
                                failures.append("%s: after the next save the folder holds %s"
                                                % (where, left))
                        if not hit:
                            break
                        hits[mode] += 1
                        n += 1
    finally:
        shutil.rmtree(work, ignore_errors=True)

    if not hits["kill"] or not hits["error"]:
        failures.append("no injection took effect: %r" % hits)
    for f in failures:
        print("FAILED:", f)
    print("settings_faults_syscalls: %d runs over %s; %d kills and %d errors injected; %d failures"
          % (runs, ", ".join(syscalls), hits["kill"], hits["error"], len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
