#!/usr/bin/python3
"""SIGTERM, SIGHUP and SIGINT end Marlix as Quit does: the name and the favourites of this run are
in the settings file afterwards, also when a message box or a dialog is open at the time, and it
exits with status 0. Needs Xvfb, D-Bus, at-spi2, pyatspi and xdotool (skips without them);
argument: the build folder."""

import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FIXTURE = os.path.join(e2e.REPO, "tests", "fixtures", "q3config.cfg")


def box_open(s, main, name):
    """Add to Fav, leaving its "Name added to favorites." box open."""
    s.add_favorite(main, name, answer=False)


def dialog_open(s, main, name):
    """Add to Fav, its box answered, then the Configuration window left open."""
    s.add_favorite(main, name)
    s.click(s.find(main, "push button", "Config"))
    s.wait_frame("Configuration")


def nothing_open(s, main, name):
    """Add to Fav, its box answered; only the main window is open."""
    s.add_favorite(main, name)


CASES = [
    (signal.SIGTERM, "^1Term", box_open),
    (signal.SIGHUP, "^2Hup", dialog_open),
    (signal.SIGINT, "^3Int", nothing_open),
]


def main(build_dir):
    for signum, name, prepare in CASES:
        with e2e.Session(build_dir) as s:
            cfg = s.write_home(".openarena/baseoa/q3config.cfg", s.read(FIXTURE))
            s.write_home(".marlix/marlix.ini", "[General]\nOAConfigFile=%s\n" % cfg)
            s.start()
            main_window = s.wait_frame("Marlix")
            prepare(s, main_window, name)
            s.app_proc.send_signal(signum)
            rc = s.wait_exit()
            what = "%s after %s" % (signal.Signals(signum).name, prepare.__name__)
            assert rc == 0, (what, rc, s.stderr)
            settings = s.read(s.settings_path).decode()
            assert "Name=%s\n" % name in settings, (what, settings)
            assert "[Favorites]\nCount=1\n1=%s\n" % name in settings, (what, settings)
            print("ok   " + what)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
