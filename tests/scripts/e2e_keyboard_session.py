#!/usr/bin/python3
"""A whole session from the keyboard alone, under bare Xvfb and then under openbox: a coloured
name composed with Ctrl+digits and the character map's cursor, a slip undone, Ctrl+S, two
favourites added and the second picked with Enter, another config file chosen and the name saved
to two of its three mods. Needs Xvfb, openbox, D-Bus, at-spi2, pyatspi and xdotool (skips
without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FIXTURE = os.path.join(e2e.REPO, "tests", "fixtures", "q3config.cfg")
MODS = ("baseoa", "modA", "modB")  # as Mod Select lists them, sorted


def confirm(s, caption, text):
    """A message box with this text, answered with Enter."""
    box = s.wait_alert(caption)
    assert text in s.alert_text(box), s.alert_text(box)
    s.key(caption, "Return")
    e2e.poll("the %r box to close" % text, lambda: s.gone(box))


def run(s):
    original = s.read(FIXTURE)
    first = s.write_home(".openarena/baseoa/q3config.cfg", original)
    files = {m: s.write_home("games/other/%s/q3config.cfg" % m, original) for m in MODS}
    s.write_home(".marlix/marlix.ini", "[General]\nName=start\nOAConfigFile=%s\n" % first)

    s.start()
    main = s.wait_frame("Marlix")
    name = s.find(main, "text", "Name")
    e2e.poll("the stored name", lambda: s.text_of(name) == "start")

    def shows(text, what):
        e2e.poll("%s: %r in the name box" % (what, text), lambda: s.text_of(name) == text)

    # Compose: colour codes with Ctrl+digits, a "!" (code 33: row 2, column 1) from the map.
    s.key("Marlix", "ctrl+a", "BackSpace")
    shows("", "emptied")
    s.key("Marlix", "ctrl+1")
    s.type_keys("Marlix", "Red")
    s.key("Marlix", "ctrl+7")
    s.type_keys("Marlix", "Fox")
    shows("^1Red^7Fox", "typed")
    # The map is last in order; its cursor starts on code 1.
    s.key("Marlix", "shift+Tab", "Down", "Down", "Return")
    shows("^1Red^7Fox!", "the map's cursor")
    # A slip, typed at the end of the box and undone.
    s.key("Marlix", "Tab", "End")
    s.type_keys("Marlix", "oops")
    shows("^1Red^7Fox!oops", "the slip")
    s.key("Marlix", "ctrl+z")
    shows("^1Red^7Fox!", "undone")

    s.key("Marlix", "ctrl+s")
    confirm(s, "Success", "OpenArena configuration file saved successfully.")
    assert b'seta name "^1Red^7Fox!"' in s.read(first), s.read(first)[:200]

    # Two favourites, the second picked from the list with the keyboard.
    s.key("Marlix", "alt+d")
    confirm(s, "Success", "Name added to favorites.")
    s.key("Marlix", "ctrl+a")
    s.type_keys("Marlix", "^4Blue")
    shows("^4Blue", "the second name")
    s.key("Marlix", "alt+d")
    confirm(s, "Success", "Name added to favorites.")
    s.key("Marlix", "ctrl+a")
    s.type_keys("Marlix", "typed")
    shows("typed", "a name to replace")
    s.key("Marlix", "alt+f")
    fav = s.wait_frame("Favorites")
    s.key("Favorites", "Down", "Return")  # the list has the focus
    e2e.poll("the Favorites window to close", lambda: s.gone(fav))
    shows("^4Blue", "the picked favourite")

    # Another game folder, and the name saved to two of its three mods.
    s.key("Marlix", "alt+o")
    cfg = s.wait_frame("Configuration")
    path = s.find(cfg, "text", "OA Configuration File")
    e2e.poll("the stored path", lambda: s.text_of(path) == first)
    s.key("Configuration", "ctrl+a")
    s.type_keys("Configuration", files["modA"])
    e2e.poll("the typed path", lambda: s.text_of(path) == files["modA"])
    s.key("Configuration", "Return")
    e2e.poll("the Configuration window to close", lambda: s.gone(cfg))

    s.key("Marlix", "alt+e")
    mods = s.wait_frame("Mod Select")
    # Save, Cancel, the toggle, then the list: its first entry; the second is modA.
    s.key("Mod Select", "Tab", "Tab", "Tab", "Down", "space", "Return")
    confirm(s, "Success", "All config files saved successfully.")
    e2e.poll("the Mod Select window to close", lambda: s.gone(mods))
    written = [m for m, p in files.items() if s.read(p) != original]
    assert written == ["baseoa", "modB"], written
    for mod, cfg_path in files.items():
        if mod == "modA":
            assert s.read(cfg_path) == original, "the unticked mod was written"
        else:
            assert b'seta name "^4Blue"' in s.read(cfg_path), mod
            assert s.read(cfg_path + ".bak") == original, mod

    s.key("Marlix", "Escape")
    assert s.wait_exit() == 0, s.stderr
    settings = s.read(s.settings_path)
    assert b"Name=^4Blue\n" in settings, settings
    assert ("OAConfigFile=" + files["modA"] + "\n").encode() in settings, settings
    assert b"Count=2\n1=^1Red^7Fox!\n2=^4Blue\n" in settings, settings


def main(build_dir):
    for wm in (False, True):
        with e2e.Session(build_dir) as s:
            if wm:
                e2e.start_window_manager()
            run(s)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
