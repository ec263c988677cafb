#!/usr/bin/python3
"""Homes of packaged games with the real binary: a HOME with Debian's ~/.openarena and the
ws.openarena.OpenArena Flatpak's home, written later, and a fake process table in which that
Flatpak's game runs (its sandbox's root holds a /.flatpak-info and shows the home as the game sees
it). The first start takes the Flatpak's file without a box, a save asks about the running game
and lands in the file the game reads, and Config switches to the other home. Needs Xvfb, D-Bus,
at-spi2, pyatspi and xdotool (skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FLATPAK = ".var/app/ws.openarena.OpenArena/.openarena"


def fake_flatpak_game(s):
    """Process 40 in the table Marlix is given: /app/bin/openarena in the Flatpak's sandbox."""
    proc = os.path.join(s.root, "no-processes", "40")
    sandbox = os.path.join(s.root, "sandbox")
    os.makedirs(proc)
    inside = sandbox + s.home
    os.makedirs(inside)
    os.symlink(os.path.join(s.home, FLATPAK), os.path.join(inside, ".openarena"))
    with open(os.path.join(sandbox, ".flatpak-info"), "w") as f:
        f.write("[Application]\nname=ws.openarena.OpenArena\n")
    files = {
        "cmdline": b"/app/bin/openarena\0",
        "status": ("Name:\topenarena\nUid:\t%d\t0\t0\t0\n" % os.getuid()).encode(),
        "stat": b"40 (openarena) S" + b" 1" * 18 + b" 77 0 0\n",
        "environ": ("HOME=%s\0" % s.home).encode(),
    }
    for name, data in files.items():
        with open(os.path.join(proc, name), "wb") as f:
            f.write(data)
    os.symlink("/app/bin/openarena", os.path.join(proc, "exe"))
    os.symlink(sandbox, os.path.join(proc, "root"))
    return os.path.join(inside, ".openarena", "baseoa", "q3config.cfg")


def main(build_dir):
    with e2e.Session(build_dir) as s:
        classic = s.write_home(".openarena/baseoa/q3config.cfg", 'seta name "Classic"\n')
        os.utime(classic, (1000000, 1000000))
        flat = s.write_home(FLATPAK + "/baseoa/q3config.cfg", 'seta name "^2Flat"\n')
        game_reads = fake_flatpak_game(s)
        s.start()

        main = s.wait_frame("Marlix")
        alerts = [t.name for t in s.application() if t is not None and t.getRoleName() == "alert"]
        assert alerts == [], alerts
        name = s.find(main, "text", "Name")
        e2e.poll("the Flatpak's name in the box", lambda: s.text_of(name) == "^2Flat")

        name.queryEditableText().setTextContents("^1New")
        e2e.poll("the typed name", lambda: s.text_of(name) == "^1New")
        s.click(s.find(main, "push button", "Save to Config"))
        ask = s.wait_alert("OpenArena Running")
        s.click(s.find(ask, "push button", "Save now"))
        done = s.wait_alert("Success")
        s.click(s.find(done, "push button", "OK"))
        e2e.poll("the box to close", lambda: s.gone(done))
        assert b'seta name "^1New"' in s.read(game_reads), s.read(game_reads)
        assert s.read(classic) == b'seta name "Classic"\n'

        s.click(s.find(main, "push button", "Config"))
        cfg = s.wait_frame("Configuration")
        s.find(cfg, "radio button", "Flatpak (ws.openarena.OpenArena)")
        s.click(s.find(cfg, "radio button",
                       "Packaged game (Debian, Ubuntu, Fedora) or OpenArena 0.8.8"))
        path = s.find(cfg, "text", "OA Configuration File")
        e2e.poll("the classic file in the box", lambda: s.text_of(path) == classic)
        s.click(s.find(cfg, "push button", "OK"))
        e2e.poll("Config to close", lambda: s.gone(cfg))

        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
        settings = s.read(s.settings_path)
        assert ("OAConfigFile=" + classic).encode() in settings, settings
        assert flat != classic
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
