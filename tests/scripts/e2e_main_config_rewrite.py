#!/usr/bin/python3
"""Save to Config with the real binary: a config holding a name bind and a name cycle keeps both
and changes only in its name line; a folder without a config gets one, with the player's consent,
that holds the name line alone; a device or a FIFO as the config neither hangs nor bloats the start
and is refused at Save. Needs Xvfb, D-Bus, at-spi2, pyatspi and xdotool (skips without
them); argument: the build folder."""

import os
import stat
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FIXTURE = os.path.join(e2e.REPO, "tests", "fixtures", "q3config.cfg")
BINDS = b'bind F2 "seta name ^1Foo"\nseta n1 "seta name ^1A; vstr n2"\n'


def save_and_confirm(s, main, name):
    box = s.find(main, "text", "Name")
    s.key("Marlix", "ctrl+a", "BackSpace")
    s.type_keys("Marlix", name)
    e2e.poll("the typed name", lambda: s.text_of(box) == name)
    s.click(s.find(main, "push button", "Save to Config"))


def close_success(s):
    done = s.wait_alert("Success")
    assert "OpenArena configuration file saved successfully." in s.alert_text(done)
    s.click(s.find(done, "push button", "OK"))
    e2e.poll("the box to close", lambda: s.gone(done))


def binds_are_kept(build_dir):
    with e2e.Session(build_dir) as s:
        original = s.read(FIXTURE) + BINDS
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", original)
        s.start()
        main = s.wait_frame("Marlix")
        save_and_confirm(s, main, "^2Kept")
        close_success(s)

        expected = original.replace(b'seta name "UnnamedPlayer"\n', b'seta name "^2Kept"\n')
        assert s.read(cfg) == expected, "more than the name line changed"
        assert s.read(cfg + ".bak") == original
        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr


def missing_config_is_created(build_dir):
    with e2e.Session(build_dir) as s:
        s.write_home(".openarena/baseoa/readme.txt", b"")
        cfg = os.path.join(s.home, ".openarena/baseoa/q3config.cfg")
        s.start()
        s.click(s.find(s.wait_alert("Warning"), "push button", "OK"))
        main = s.wait_frame("Marlix")
        save_and_confirm(s, main, "^3New")

        ask = s.wait_alert("OA Config File")
        text = s.alert_text(ask)
        assert text == cfg + " does not exist yet. Create it with your name? The game fills in " \
                             "the rest when it next starts.", text
        s.click(s.find(ask, "push button", "Create"))
        close_success(s)

        assert s.read(cfg) == b'seta name "^3New"\n'
        mask = os.umask(0)
        os.umask(mask)
        assert stat.S_IMODE(os.stat(cfg).st_mode) == 0o666 & ~mask
        assert not os.path.exists(os.path.join(s.home, ".openarena/baseoa/temp.new"))
        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr


def device_as_config(build_dir, device):
    with e2e.Session(build_dir) as s:
        if device == "fifo":
            device = os.path.join(s.home, "q3config.fifo")
            os.mkfifo(device)
        s.write_home(".marlix/marlix.ini", "[General]\nName=^5Kept\nOAConfigFile=%s\n" % device)
        s.start()
        main = s.wait_frame("Marlix")
        name = s.find(main, "text", "Name")
        e2e.poll("the stored name in the box", lambda: s.text_of(name) == "^5Kept")
        s.click(s.find(main, "push button", "Save to Config"))
        refused = s.wait_alert("OA Config File Error")
        assert s.alert_text(refused) == " Th file: " + device + " cannot be opened.Please set a " \
            "valid config file in MARLIX configuration options.", s.alert_text(refused)
        s.click(s.find(refused, "push button", "OK"))
        e2e.poll("the box to close", lambda: s.gone(refused))
        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr


def main(build_dir):
    binds_are_kept(build_dir)
    missing_config_is_created(build_dir)
    for device in ("/dev/zero", "/dev/urandom", "fifo"):
        device_as_config(build_dir, device)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
