#!/usr/bin/python3
"""The windows as a screen reader sees them over the accessibility bus: the swatches are push
buttons named for their colour and code whose click action inserts the code; the character map
is a list named after the code and character under its cursor, renamed as the cursor moves; the
buttons' tooltips are their descriptions; the browse button has a name; name cells in Favorites
and Mod Select read the name without its codes and give the codes as their description; Mod
Select's ticks are named. The game's low glyphs are read by their shapes in the map's items, the
name box's description, the lists and the preview, a label that reads the name with its colours;
the other windows are dialogs; Mod Select's table has a name and column headers. Needs Xvfb, D-Bus, at-spi2, pyatspi and xdotool
(skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

NAME = "^3Yellow^7Sub"
# Codes 18 and 14 as the name box shows them, by Marlix's stand-ins, and as they are read.
SHAPED_SHOWN = "^1\U0010FF12Fox\U0010FF0E"
SHAPED_SPOKEN = "^1, thin frame top-left corner, Fox, diamond"


def main(build_dir):
    with e2e.Session(build_dir) as s:
        cfg, main, name = s.start_with_name(NAME)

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
        assert chars.name == "Character map, code 1, thick frame top-left corner", repr(chars.name)
        # One item per code, each named by what its glyph shows.
        assert chars.childCount == 128, chars.childCount
        for code, said in ((1, "code 1, thick frame top-left corner"),
                           (13, "code 13, right-pointing triangle"), (32, "code 32, blank"),
                           (65, "code 65, A"), (127, "code 127, left arrow")):
            item = chars.getChildAtIndex(code)
            assert item.getRoleName() == "list item", item.getRoleName()
            assert item.name == said, (code, item.name)
            assert item.getIndexInParent() == code, item.getIndexInParent()
        assert chars.getChildAtIndex(13).description == "inserts nothing"
        s.key("Marlix", "shift+Tab", "Down", "Down")  # from the box backwards to the map
        e2e.poll("the map renamed after its cursor (code 33)",
                 lambda: chars.name == "Character map, code 33, !")
        assert chars.getChildAtIndex(33).getState().contains(s.atspi.STATE_SELECTED)
        assert not chars.getChildAtIndex(1).getState().contains(s.atspi.STATE_SELECTED)
        s.key("Marlix", "End")
        e2e.poll("the map renamed after its cursor (code 47)",
                 lambda: chars.name == "Character map, code 47, /")

        # The preview reads the name as the game draws it, with its colours in words.
        preview = s.atspi.findDescendant(
            main, lambda a: a is not None and a.name.startswith("Preview"))
        assert preview.getRoleName() == "label", preview.getRoleName()
        e2e.poll("the preview's text", lambda: preview.name ==
                 "Preview: Yellow in yellow, then Sub in white")
        # Low glyphs read by their shapes in the box's description and the preview.
        name.queryEditableText().setTextContents(SHAPED_SHOWN)
        e2e.poll("the shaped name", lambda: s.text_of(name) == SHAPED_SHOWN)
        e2e.poll("the box's description", lambda: name.description.startswith(
            "Reads: ^1, thin frame top-left corner, Fox, diamond. Ctrl+0 to "
            "Ctrl+8"))
        e2e.poll("the preview's shapes", lambda: preview.name ==
                 "Preview: thin frame top-left corner, Fox, diamond in red")
        s.add_favorite(main, SHAPED_SHOWN)
        name.queryEditableText().setTextContents(NAME)
        e2e.poll("the name back", lambda: s.text_of(name) == NAME)

        # The browse button is named for what it does.
        s.click(s.find(main, "push button", "Config"))
        cfgwin = s.wait_frame("Configuration")
        assert cfgwin.getRoleName() == "dialog", cfgwin.getRoleName()
        s.find(cfgwin, "push button", "Browse")
        s.click(s.find(cfgwin, "push button", "Cancel"))
        e2e.poll("Configuration to close", lambda: s.gone(cfgwin))

        # Names read as a player says them, without codes.
        s.click(s.find(main, "push button", "Favorites"))
        fav = s.wait_frame("Favorites")
        assert fav.getRoleName() == "dialog", fav.getRoleName()
        cell = s.find(fav, "table cell", "YellowSub")
        assert cell.description == NAME, cell.description  # the codes, for who wants them
        cell = s.find(fav, "table cell", "thin frame top-left corner, Fox, diamond")
        assert cell.description == SHAPED_SPOKEN, cell.description
        s.key("Favorites", "Escape")
        e2e.poll("Favorites to close", lambda: s.gone(fav))
        s.click(s.find(main, "push button", "Save Select"))
        mods = s.wait_frame("Mod Select")
        assert mods.getRoleName() == "dialog", mods.getRoleName()
        table = s.find(mods, "table", "Mods")
        headers = [table.queryTable().getColumnHeader(i) for i in range(3)]
        assert [h.name for h in headers] == ["Mod", "Name its config gives", "Notes"], \
            [h.name for h in headers]
        cell = s.find(mods, "table cell", "YellowSub")
        # The names are read in slices after the window shows; a cell's text comes first.
        e2e.poll("the codes as the cell's description", lambda: cell.description == NAME)
        tick = s.find(mods, "table cell", "Save to baseoa")
        assert tick.getState().contains(s.atspi.STATE_CHECKED)
        s.key("Mod Select", "Escape")
        e2e.poll("Mod Select to close", lambda: s.gone(mods))
        s.click(s.find(main, "push button", "About"))
        about = s.wait_frame("About")
        assert about.getRoleName() == "dialog", about.getRoleName()
        s.key("About", "Escape")
        e2e.poll("About to close", lambda: s.gone(about))

        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
