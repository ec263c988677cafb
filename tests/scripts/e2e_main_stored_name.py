#!/usr/bin/python3
"""A later start: the stored name is shown instead of the game file's, no warning comes, and
closing with the window's Quit writes the settings although nothing changed. An empty stored name
leaves the box empty while the current name stays the game file's (the settings then store it). Needs Xvfb, D-Bus, at-spi2,
pyatspi and xdotool (skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402


def run(build_dir, stored, shown):
    with e2e.Session(build_dir) as s:
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", 'seta name "^4Game"\n')
        # No Favorites section: the file as written at close always has one.
        s.write_home(".marlix/marlix.ini",
                     "[General]\nName=%s\nOAConfigFile=%s\n" % (stored, cfg))
        s.start()
        main = s.wait_frame("Marlix")
        name = s.find(main, "text", "Name")
        e2e.poll("%r in the box" % shown, lambda: s.text_of(name) == shown)
        assert s.shown_frames() == ["Marlix"], s.shown_frames()
        s.click(s.find(main, "push button", "Quit"))
        assert s.wait_exit() == 0, s.stderr
        settings = s.read(s.settings_path).decode()
        assert "[Favorites]" in settings, "settings not written at close:\n" + settings
        # What is written is the current name: the stored one, or the game's when none was stored.
        assert "Name=%s\n" % (stored or "^4Game") in settings, settings
        assert s.read(cfg) == b'seta name "^4Game"\n', "the game file changed"


def main(build_dir):
    run(build_dir, "^1Stored", "^1Stored")
    run(build_dir, "", "")
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
