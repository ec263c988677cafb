#!/usr/bin/python3
"""The windows as a screen reader sees them over the accessibility bus: the swatches are push
buttons named for their colour and code whose click action inserts the code; the character map
is a list named after the code and character under its cursor, renamed as the cursor moves; the
buttons' tooltips are their descriptions; the browse button has a name; name cells in Favorites
and Mod Select read the name without its codes and give the codes as their description; Mod
Select's ticks are named. Needs Xvfb, D-Bus, at-spi2, pyatspi and xdotool
(skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

NAME = "^3Yellow^7Sub"


def main(build_dir):
    with e2e.Session(build_dir) as s:
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", 'seta name "%s"\n' % NAME)
        s.write_home(".marlix/marlix.ini", "[General]\nName=%s\nOAConfigFile=%s\n"
                     "[Favorites]\nCount=1\n1=%s\n" % (NAME, cfg, NAME))
        s.start()
        main = s.wait_frame("Marlix")
        name = s.find(main, "text", "Name")
        e2e.poll("the stored name", lambda: s.text_of(name) == NAME)

        # Each swatch: a push button named for its colour and code, its action a click.
        for n, colour in enumerate(("Black", "Red", "Green", "Yellow", "Blue", "Cyan", "Magenta",
                                    "White", "Orange")):
            swatch = s.find(main, "push button", "%s ^%d" % (colour, n))
            assert swatch.getState().contains(s.atspi.STATE_FOCUSABLE), colour
            action = swatch.queryAction()
            assert action.nActions >= 1 and action.getName(0) == "click", colour
            assert ("inserts ^%d" % n) in swatch.description, swatch.description
        s.click(s.find(main, "push button", "Red ^1"))
        e2e.poll("the swatch's action inserting ^1",
                 lambda: s.text_of(name) in (NAME + "^1", "^1" + NAME))

        # Tooltips reach the tree as descriptions.
        save = s.find(main, "push button", "Save to Config")
        assert "Write the name into " + cfg in save.description, save.description

        # The map: a list named after the character under its cursor, renamed as it moves.
        chars = s.atspi.findDescendant(
            main, lambda a: a is not None and a.name.startswith("Character map"))
        assert chars is not None
        assert chars.getRoleName() == "list", chars.getRoleName()
        assert chars.name == "Character map, Code 1: \U0010FF01", repr(chars.name)
        s.key("Marlix", "shift+Tab", "Down", "Down")  # from the box backwards to the map
        e2e.poll("the map renamed after its cursor (code 33)",
                 lambda: chars.name == "Character map, Code 33: !")
        s.key("Marlix", "End")
        e2e.poll("the map renamed after its cursor (code 47)",
                 lambda: chars.name == "Character map, Code 47: /")

        # The browse button is named for what it does.
        s.click(s.find(main, "push button", "Config"))
        cfgwin = s.wait_frame("Configuration")
        s.find(cfgwin, "push button", "Browse")
        s.click(s.find(cfgwin, "push button", "Cancel"))
        e2e.poll("Configuration to close", lambda: s.gone(cfgwin))

        # Names read as a player says them, without codes.
        s.click(s.find(main, "push button", "Favorites"))
        fav = s.wait_frame("Favorites")
        cell = s.find(fav, "table cell", "YellowSub")
        assert cell.description == NAME, cell.description  # the codes, for who wants them
        s.key("Favorites", "Escape")
        e2e.poll("Favorites to close", lambda: s.gone(fav))
        s.click(s.find(main, "push button", "Save Select"))
        mods = s.wait_frame("Mod Select")
        cell = s.find(mods, "table cell", "YellowSub")
        # The names are read in slices after the window shows; a cell's text comes first.
        e2e.poll("the codes as the cell's description", lambda: cell.description == NAME)
        tick = s.find(mods, "table cell", "Save to baseoa")
        assert tick.getState().contains(s.atspi.STATE_CHECKED)
        s.key("Mod Select", "Escape")
        e2e.poll("Mod Select to close", lambda: s.gone(mods))

        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
