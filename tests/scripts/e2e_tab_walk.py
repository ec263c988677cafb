#!/usr/bin/python3
"""The main window from the keyboard as a screen reader follows it over the accessibility bus:
Tab walks every control once (the swatches as one stop) and each stop reads its role, name and
description; the name box's description names Ctrl+0 to Ctrl+8; the arrows walk the swatches and
Enter inserts with the focus left on the swatch; Tab back into the name box keeps its caret; one
Ctrl+Z takes back one insertion from the map. Prints the walk. Needs Xvfb, D-Bus, at-spi2,
pyatspi and xdotool (skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

# Role and name of each stop from the name box on, and a part of its description.
WALK = [
    ("text", "Name", "Ctrl+0 to Ctrl+8 insert the colour codes ^0 to ^8"),
    ("push button", "Black ^0", "^0 black: inserts ^0 (Ctrl+0)"),
    ("push button", "Clear", "Empty the name box"),
    ("push button", "Quit", "Close Marlix"),
    ("push button", "About", "About Marlix"),
    ("push button", "Config", "Choose the game config file"),
    ("push button", "Favorites", "Pick a name from the favorites"),
    ("push button", "Add to Fav", "Add the name to the favorites"),
    ("push button", "Save Select", "Choose mods in"),
    ("push button", "Save to Config", "Write the name into"),
    ("list", "Character map", "The arrow keys pick a character"),
]


def focused(s, root):
    return s.atspi.findDescendant(
        root, lambda a: a is not None and a.getState().contains(s.atspi.STATE_FOCUSED))


def main(build_dir):
    with e2e.Session(build_dir) as s:
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", 'seta name "Fox"\n')
        s.write_home(".marlix/marlix.ini", "[General]\nName=Fox\nOAConfigFile=%s\n" % cfg)
        s.start()
        main = s.wait_frame("Marlix")
        name = s.find(main, "text", "Name")
        e2e.poll("the stored name", lambda: s.text_of(name) == "Fox")

        def at(role, name_start):
            def check():
                f = focused(s, main)
                return f if f is not None and f.getRoleName() == role and \
                    f.name.startswith(name_start) else None
            return e2e.poll("the focus on %s %r" % (role, name_start), check)

        at("text", "Name")
        s.key("Marlix", "End")
        for i, (role, label, description) in enumerate(WALK + WALK[:1]):
            if i > 0:
                s.key("Marlix", "Tab")
            stop = at(role, label)
            assert description in stop.description, (label, stop.description)
            print("stop %d: %s %r, description %r" % (i, role, stop.name, stop.description))

        # The swatches: arrows along the row, Enter inserts and leaves the focus there.
        s.key("Marlix", "Tab", "Right", "Return")
        e2e.poll("^1 inserted at the caret", lambda: s.text_of(name) == "Fox^1")
        at("push button", "Red ^1")
        s.key("Marlix", "Right", "Right", "space")
        e2e.poll("^3 inserted", lambda: s.text_of(name) == "Fox^1^3")
        at("push button", "Yellow ^3")
        # Back into the box: the caret where it was, no select-all for the next key to replace.
        s.key("Marlix", "shift+Tab")
        at("text", "Name")
        s.type_keys("Marlix", "x")
        e2e.poll("typing goes on after the caret", lambda: s.text_of(name) == "Fox^1^3x")
        # One Ctrl+Z takes back one insertion from the map (code 33, "!").
        s.key("Marlix", "shift+Tab", "Down", "Down", "Return")
        e2e.poll("! from the map", lambda: s.text_of(name) == "Fox^1^3x!")
        s.key("Marlix", "ctrl+z")
        e2e.poll("one Ctrl+Z, one insertion", lambda: s.text_of(name) == "Fox^1^3x")

        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
