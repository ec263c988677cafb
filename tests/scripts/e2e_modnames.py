#!/usr/bin/python3
"""Mod Select shows beside each mod the name its config gives the game, drawn in its colours:
three mods holding three names, one of them the name in the main window, which is marked as
already set. Opening and cancelling writes nothing. Needs Xvfb, D-Bus, at-spi2, pyatspi, xdotool
and ImageMagick's import (skips without them); argument: the build folder."""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

NAMES = {"baseoa": "^1Red", "modA": "^2Green", "modB": "^4Blue"}
COLOURS = {"^1Red": (255, 0, 0), "^2Green": (0, 255, 0), "^4Blue": (0, 0, 255)}


def colours_in(s, accessible):
    """How many screen pixels of each code colour lie inside a widget's extents."""
    box = accessible.queryComponent().getExtents(0)  # screen coordinates
    out = subprocess.run(["import", "-window", "root", "-crop",
                          "%dx%d+%d+%d" % (box.width, box.height, box.x, box.y), "-depth", "8",
                          "txt:-"],
                         env=s.env, check=True, capture_output=True, text=True).stdout
    counts = dict.fromkeys(COLOURS.values(), 0)
    for m in re.finditer(r"^\d+,\d+: \((\d+),(\d+),(\d+)", out, re.M):
        rgb = tuple(int(v) for v in m.groups())
        if rgb in counts:
            counts[rgb] += 1
    return counts


def main(build_dir):
    if not shutil.which("import"):
        e2e.skip("no ImageMagick import")
    with e2e.Session(build_dir) as s:
        files = {mod: s.write_home(".openarena/%s/q3config.cfg" % mod,
                                   'seta name "%s"\n' % name) for mod, name in NAMES.items()}
        s.write_home(".marlix/marlix.ini",
                     "[General]\nName=^2Green\nOAConfigFile=%s\n" % files["baseoa"])
        s.start()
        main = s.wait_frame("Marlix")
        s.click(s.find(main, "push button", "Save Select"))
        mods = s.wait_frame("Mod Select")
        s.find(mods, "table cell", "already set")
        for name, colour in COLOURS.items():
            cell = s.find(mods, "table cell", name[2:])  # read without its code
            counts = e2e.poll("%s drawn" % name, lambda: (lambda c: c if c[colour] > 20 else None)(
                colours_in(s, cell)))
            others = [n for c, n in counts.items() if c != colour and n > 0]
            assert not others, (name, counts)
        s.click(s.find(mods, "push button", "Cancel"))
        e2e.poll("the Mod Select window to close", lambda: s.gone(mods))
        for mod, path in files.items():
            assert s.read(path) == b'seta name "%s"\n' % NAMES[mod].encode(), mod
        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
