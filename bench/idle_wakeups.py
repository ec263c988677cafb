#!/usr/bin/python3
"""Wake-ups of an idle Marlix: how often its threads run while nobody touches it, in each of its
states (the main window alone, then each dialog open over it, each from a fresh start), against bench/reference_window
left alone in the same run, each measured once the focused box's caret has stopped blinking.
A wake-up is a switch of one of the program's threads onto a core,
as /proc/<pid>/task/*/status counts them (voluntary and involuntary context switches).

Usage, from the repository root, with an X display that has no window manager:
  xvfb-run -a -s "-screen 0 1280x1024x24" bench/idle_wakeups.py [build folder] [seconds]
(default: build, 10 seconds in each state). Needs xdotool.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Each dialog by the mnemonic of the main window's button that opens it, and its title.
DIALOGS = (("alt+o", "Configuration"), ("alt+f", "Favorites"), ("alt+e", "Mod Select"),
           ("alt+a", "About"))
# Seconds for a window to finish what it does as it opens, and for the focused box's caret to
# stop blinking: the toolkit blinks it for gtk-cursor-blink-timeout seconds (10 by default) after
# the last key or focus change, twice a second.
SETTLE = 12.0


def switches(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task)) as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass  # a thread that ended
    return total


def wakeups(pid, seconds):
    before = switches(pid)
    time.sleep(seconds)
    return switches(pid) - before


def xdotool(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True, timeout=30)


def area(window_id):
    geometry = xdotool("getwindowgeometry", window_id).stdout.split("Geometry:")[-1].strip()
    width, _, height = geometry.partition("x")
    return int(width) * int(height) if width.isdigit() and height.isdigit() else 0


def window(title, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = xdotool("search", "--onlyvisible", "--name", "^%s$" % title).stdout.split()
        if found:  # the largest: a window's small helper windows may carry its title too
            return max(found, key=area)
        time.sleep(0.1)
    sys.exit("no window %r showed" % title)


def home():
    """A home as the game leaves it, the genuine config in the base game and in one mod, and
    settings that name the base game's."""
    path = tempfile.mkdtemp(prefix="marlix-idle-")
    game = os.path.join(path, ".openarena", "baseoa")
    for folder in (game, os.path.join(path, ".openarena", "mod")):
        os.makedirs(folder)
        shutil.copy(os.path.join(REPO, "tests", "fixtures", "q3config.cfg"), folder)
    os.makedirs(os.path.join(path, ".marlix"))
    with open(os.path.join(path, ".marlix", "marlix.ini"), "w") as ini:
        ini.write("[General]\nName=x\nOAConfigFile=%s/q3config.cfg\n[Favorites]\nCount=0\n" % game)
    return path


def main():
    args = sys.argv[1:]
    build = args.pop(0) if args and not args[0].isdigit() else "build"
    seconds = float(args[0]) if args else 10.0
    if not shutil.which("xdotool"):
        sys.exit("needs xdotool")
    rows = []
    env = dict(os.environ, HOME=home())
    reference = subprocess.Popen([os.path.join(REPO, build, "bench", "reference_window"), "Sans 10"],
                                 cwd=REPO, env=env)
    window("Reference")
    time.sleep(SETTLE)
    rows.append(("reference_window", wakeups(reference.pid, seconds), ""))
    reference.terminate()
    reference.wait()
    time.sleep(0.5)
    # GTK+ 2 blinks a focused box's caret for ever unless the desktop sets a timeout, as GNOME's
    # and Xfce's settings do (10 s); Marlix runs both ways.
    rc = os.path.join(env["HOME"], "blink-timeout.gtkrc")
    with open(rc, "w") as f:
        f.write("gtk-cursor-blink-timeout = 10\n")
    for blink, extra in (("toolkit's default", {}), ("10 s blink timeout", {"GTK2_RC_FILES": rc})):
        # A fresh start for each state: a key that closes a dialog would reach the main window.
        for keys, title in ((None, "Marlix"),) + DIALOGS:
            marlix = subprocess.Popen([os.path.join(REPO, build, "marlix")], cwd=REPO,
                                      env=dict(env, **extra))
            main_window = window("Marlix")
            if keys:
                xdotool("windowfocus", "--sync", main_window)
                xdotool("key", "--window", main_window, keys)
                window(title)
            time.sleep(SETTLE)
            rows.append((title if keys else "main window", wakeups(marlix.pid, seconds), blink))
            marlix.terminate()
            marlix.wait()
            time.sleep(0.5)
    shutil.rmtree(env["HOME"], ignore_errors=True)
    print("%-20s %-20s %s" % ("idle in", "caret", "wake-ups in %g s" % seconds))
    for state, count, blink in rows:
        print("%-20s %-20s %d" % (state, blink, count))

if __name__ == "__main__":
    main()
