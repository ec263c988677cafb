#!/usr/bin/python3
"""SIGTERM, SIGHUP and SIGINT end Marlix as Quit does: the name and the favourites of this run are
in the settings file afterwards, also when a message box or a dialog is open at the time, and it
exits with status 0. In the middle of a batch save the batch stops before its next file, and
standard error and the settings file (which the next start tells) list which files got the name. Needs Xvfb, D-Bus, at-spi2, pyatspi and xdotool
(skips without them); argument: the build folder."""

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


OLD = b'seta name "Old"\n'
OLDER = b'seta name "Older"\n'


def mid_batch(build_dir):
    """Ten mods, m05's config removed after the start, Save Select: SIGTERM while the question
    whether to create m05's file is open."""
    with e2e.Session(build_dir) as s:
        mods = ["m%02d" % i for i in range(1, 11)]
        cfgs = [s.write_home(".openarena/%s/q3config.cfg" % m, OLD) for m in mods]
        for cfg in cfgs:
            s.write_home(cfg + ".bak", OLDER)
        s.write_home(".marlix/marlix.ini", "[General]\nName=Before\nOAConfigFile=%s\n" % cfgs[0])
        s.start()
        main_window = s.wait_frame("Marlix")
        os.remove(cfgs[4])
        box = s.find(main_window, "text", "Name")
        box.queryEditableText().setTextContents("^1New")
        e2e.poll("the new name", lambda: s.text_of(box) == "^1New")
        s.click(s.find(main_window, "push button", "Save Select"))
        s.click(s.find(s.wait_frame("Mod Select"), "push button", "Save"))
        s.wait_alert("OA Config File")
        s.app_proc.send_signal(signal.SIGTERM)
        rc = s.wait_exit()
        assert rc == 0, (rc, s.stderr)
        files = [(s.read(c), s.read(c + ".bak")) for c in cfgs]
        assert files[:4] == [(b'seta name "^1New"\n', OLD)] * 4, files
        assert files[4] == (None, OLDER), files
        assert files[5:] == [(OLD, OLDER)] * 5, ("rewritten after the signal", files)
        lines = "".join("marlix: %s: %s\n" % ("saved" if i < 4 else "not saved", c)
                        for i, c in enumerate(cfgs))
        assert ("marlix: the run ended during a save of the name (saved: 4, not saved: 6):\n"
                + lines) in s.stderr, s.stderr
        settings = s.read(s.settings_path).decode()
        assert "Name=^1New\n" in settings, settings
        kept = ("[Save Outcome]\nName=^1New\nSaved=4\n"
                + "".join("Saved%d=%s\n" % (i + 1, c) for i, c in enumerate(cfgs[:4]))
                + "NotSaved=6\n"
                + "".join("NotSaved%d=%s\n" % (i + 1, c) for i, c in enumerate(cfgs[4:])))
        assert settings.endswith(kept), settings
        print("ok   SIGTERM at the question of the fifth of ten mods")

        # The next start tells it, once.
        s.start()
        box = s.wait_alert("Save Outcome")
        text = s.alert_text(box)
        assert text.startswith("The last run of Marlix ended before it could show "
                               "the outcome of saving the name ^1New."), text
        assert ("Not saved:\n%s\n\nSaved:\n%s" % ("\n".join(cfgs[4:]), "\n".join(cfgs[:4]))
                in text), text
        s.click(s.find(box, "push button", "OK"))
        s.click(s.find(s.wait_frame("Marlix"), "push button", "Quit"))
        assert s.wait_exit() == 0, s.stderr
        settings = s.read(s.settings_path).decode()
        assert "Save Outcome" not in settings, settings
        print("ok   the next start tells what was saved and what was not")


def main(build_dir):
    mid_batch(build_dir)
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
