#!/usr/bin/python3
"""First start as a player sees it: no box, the game's own name in the box with its size on
the status line, a typed name saved to the game's config with its .bak, and the settings written
at close; the game's default "UnnamedPlayer" in the box when the game's config holds no name. Needs Xvfb, D-Bus, at-spi2,
pyatspi and xdotool (skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FIXTURE = os.path.join(e2e.REPO, "tests", "fixtures", "q3config.cfg")


def first_start(build_dir):
    with e2e.Session(build_dir) as s:
        original = s.read(FIXTURE)
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", original)
        s.start()

        # No settings yet, so nothing was selected before: the default is taken without a box.
        main = s.wait_frame("Marlix")
        alerts = [t.name for t in s.application() if t is not None and t.getRoleName() == "alert"]
        assert alerts == [], alerts
        name = s.find(main, "text", "Name")
        e2e.poll("the game's name in the box", lambda: s.text_of(name) == "UnnamedPlayer")
        s.find(main, "label", "13 of 35 bytes")

        s.key("Marlix", "ctrl+a", "BackSpace")
        s.type_keys("Marlix", "^1Red^7White")
        e2e.poll("the typed name", lambda: s.text_of(name) == "^1Red^7White")

        s.click(s.find(main, "push button", "Save to Config"))
        done = s.wait_alert("Success")
        assert "OpenArena configuration file saved successfully." in s.alert_text(done)
        s.click(s.find(done, "push button", "OK"))
        e2e.poll("the box to close", lambda: s.gone(done))

        saved = s.read(cfg)
        assert b'seta name "^1Red^7White"\n' in saved, saved[:200]
        assert b'seta name "UnnamedPlayer"' not in saved
        assert s.read(cfg + ".bak") == original, "the .bak is not the file as it was"
        assert s.read(s.settings_path) is None, "settings written before the window closed"

        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
        assert s.app_proc.stdout.read() == b"", "marlix wrote to standard output"
        assert s.stderr == "", s.stderr
        settings = s.read(s.settings_path)
        assert settings is not None, "no settings file after closing"
        assert b"Name=^1Red^7White" in settings, settings
        assert ("OAConfigFile=" + cfg).encode() in settings, settings


def first_start_without_a_name(build_dir):
    with e2e.Session(build_dir) as s:
        s.write_home(".openarena/baseoa/q3config.cfg", b"seta sensitivity 5\n")
        s.start()
        main = s.wait_frame("Marlix")
        name = s.find(main, "text", "Name")
        e2e.poll("the game's default in the box", lambda: s.text_of(name) == "UnnamedPlayer")
        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr


def main(build_dir):
    first_start(build_dir)
    first_start_without_a_name(build_dir)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
