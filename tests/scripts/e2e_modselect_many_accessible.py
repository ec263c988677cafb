#!/usr/bin/python3
"""Mod Select over 10,000 mods with the accessibility bridge loaded and a reader on the bus: the
window shows, its table ends with a row for every mod, the ticks and names on screen are named
(a tick by its folder, a name without its codes), and Cancel writes nothing. Needs Xvfb, D-Bus,
at-spi2, pyatspi and xdotool (skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

MODS = 10000


def main(build_dir):
    with e2e.Session(build_dir) as s:
        mods = ["m%05d" % i for i in range(MODS)]
        for i, mod in enumerate(mods):
            s.write_home(".openarena/%s/q3config.cfg" % mod, 'seta name "^3N%d"\n' % i)
        first = os.path.join(s.home, ".openarena", mods[0], "q3config.cfg")
        s.write_home(".marlix/marlix.ini", "[General]\nName=^3N7\nOAConfigFile=%s\n" % first)
        s.start()
        main = s.wait_frame("Marlix")
        s.click(s.find(main, "push button", "Save Select"))
        window = s.wait_frame("Mod Select")
        table = s.find(window, "table", "Mods")
        cells = table.queryTable()
        e2e.poll("a row for every mod", lambda: cells.nRows == MODS, timeout=60)
        # An accessible with no children counts as false: the polls answer with booleans.
        e2e.poll("the first tick named", lambda: cells.getAccessibleAt(0, 0).getChildAtIndex(
            0).name == "Save to " + mods[0], timeout=30)
        e2e.poll("the first name read", lambda: cells.getAccessibleAt(0, 1).name == "N0",
                 timeout=30)
        note = cells.getAccessibleAt(0, 1)
        assert note.description == "^3N0", note.description
        # Escape clicks Cancel; a search for the button would walk every cell of the table.
        s.key("Mod Select", "Escape")
        e2e.poll("the Mod Select window to close", lambda: s.gone(window))
        assert s.read(first) == b'seta name "^3N0"\n'
        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
