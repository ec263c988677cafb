#!/usr/bin/python3
"""The three dialogs as a player uses them, against the real binary:
- favourites: two names added from the main window, the program closed and started again, one of
  them picked in the Favorites window by clicking its row;
- mods: the configuration pointed at another game folder shows that folder's mods; the name saved
  to two of three mods rewrites exactly those two files, each with its .bak; ticking local
  settings creates the marker in the working folder while this run's settings still go to the
  per-user file.
Needs Xvfb, D-Bus, at-spi2, pyatspi and xdotool (skips without them); argument: the build folder."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FIXTURE = os.path.join(e2e.REPO, "tests", "fixtures", "q3config.cfg")
MODS = ("baseoa", "modA", "modB")


def click_on(s, accessible):
    """A real left click in the middle of a widget, through the X server."""
    box = accessible.queryComponent().getExtents(0)  # screen coordinates
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + box.height // 2), "click", "1"], env=s.env, check=True, timeout=30)


def set_name(s, main, text):
    name = s.find(main, "text", "Name")
    name.queryEditableText().setTextContents(text)
    e2e.poll("the name %r" % text, lambda: s.text_of(name) == text)


def confirm(s, caption, text):
    box = s.wait_alert(caption)
    assert text in s.alert_text(box), s.alert_text(box)
    s.click(s.find(box, "push button", "OK"))
    e2e.poll("the box to close", lambda: s.gone(box))


def close_main(s):
    s.key("Marlix", "Escape")
    assert s.wait_exit() == 0, s.stderr


def entries(s, window):
    """The mod list's entries: (name, tick cell) in list order."""
    rows = s.atspi.findAllDescendants(
        s.find(window, "scroll pane", "Mods"),
        lambda a: a is not None and a.getRoleName() == "table cell" and a.childCount == 2)
    return [(row[1].name, row[0]) for row in rows]


def ticked(s, cell):
    return cell.getState().contains(s.atspi.STATE_CHECKED)


def favorites(build_dir):
    with e2e.Session(build_dir) as s:
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", s.read(FIXTURE))
        s.write_home(".marlix/marlix.ini", "[General]\nOAConfigFile=%s\n" % cfg)

        s.start()
        main = s.wait_frame("Marlix")
        for name in ("^1Fire^7Fox", "^4Blue"):
            set_name(s, main, name)
            s.click(s.find(main, "push button", "Add to Fav"))
            confirm(s, "Success", "Name added to favorites.")
        close_main(s)
        settings = s.read(s.settings_path)
        assert b"[Favorites]\nCount=2\n1=^1Fire^7Fox\n2=^4Blue\n" in settings, settings

        s.start()
        main = s.wait_frame("Marlix")
        set_name(s, main, "typed")
        s.click(s.find(main, "push button", "Favorites"))
        fav = s.wait_frame("Favorites")
        grid = s.find(fav, "scroll pane", "Favorite names")
        s.find(grid, "table cell", "FireFox")  # read without its codes
        row = s.find(grid, "table cell", "Blue")
        click_on(s, row)
        e2e.poll("the clicked row highlighted",
                 lambda: row.getState().contains(s.atspi.STATE_SELECTED))
        s.click(s.find(fav, "push button", "Select"))
        e2e.poll("the Favorites window to close", lambda: s.gone(fav))
        name = s.find(main, "text", "Name")
        e2e.poll("the picked name in the box", lambda: s.text_of(name) == "^4Blue")
        close_main(s)
        settings = s.read(s.settings_path)
        assert b"Name=^4Blue\n" in settings, settings
        assert b"Count=2\n1=^1Fire^7Fox\n2=^4Blue\n" in settings, settings


def mods(build_dir):
    with e2e.Session(build_dir) as s:
        original = s.read(FIXTURE)
        first = s.write_home(".openarena/baseoa/q3config.cfg", original)
        s.write_home(".openarena/oldmod/q3config.cfg", original)
        files = {m: s.write_home("games/other/%s/q3config.cfg" % m, original) for m in MODS}
        os.makedirs(os.path.join(s.home, "games/other/no-config"))
        s.write_home(".marlix/marlix.ini", "[General]\nName=^1Red^7Fox\nOAConfigFile=%s\n" % first)

        s.start()
        main = s.wait_frame("Marlix")

        # Another game folder, and local settings from the next start on.
        s.click(s.find(main, "push button", "Config"))
        cfg = s.wait_frame("Configuration")
        path = s.find(cfg, "text", "OA Configuration File")
        e2e.poll("the stored path", lambda: s.text_of(path) == first)
        path.queryEditableText().setTextContents(files["modA"])
        s.click(s.find(cfg, "check box", "Save configuration to same directory as MARLIX"))
        s.click(s.find(cfg, "push button", "OK"))
        e2e.poll("the Configuration window to close", lambda: s.gone(cfg))
        marker = os.path.join(s.work, "writeconfighere")
        assert os.path.isfile(marker) and os.path.getsize(marker) == 0, "no empty marker file"

        s.click(s.find(main, "push button", "Save Select"))
        mods = s.wait_frame("Mod Select")
        listed = e2e.poll("the mod list", lambda: entries(s, mods))
        assert sorted(name for name, _ in listed) == sorted(MODS), listed
        assert all(ticked(s, cell) for _, cell in listed), "not every mod starts ticked"
        toggle = s.find(mods, "push button", "Select None")
        s.click(toggle)
        e2e.poll("the toggle to read Select All", lambda: toggle.name == "Select All")
        for name, cell in listed:
            if name != "modA":
                cell.queryAction().doAction(0)
        e2e.poll("two ticks", lambda: [n for n, c in entries(s, mods) if ticked(s, c)] ==
                 [n for n, _ in listed if n != "modA"])
        s.click(s.find(mods, "push button", "Save"))
        confirm(s, "Success", "All config files saved successfully.")
        e2e.poll("the Mod Select window to close", lambda: s.gone(mods))

        for mod, path in files.items():
            saved = s.read(path)
            if mod == "modA":
                assert saved == original, "the unticked mod was written"
                assert s.read(path + ".bak") is None, "the unticked mod has a .bak"
            else:
                assert b'seta name "^1Red^7Fox"\n' in saved, (mod, saved[:120])
                assert b'seta name "UnnamedPlayer"' not in saved, mod
                assert s.read(path + ".bak") == original, mod + ": the .bak is not the old file"
        assert s.read(first) == original, "the first game folder was written"

        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
        settings = s.read(s.settings_path)
        assert ("OAConfigFile=" + files["modA"]).encode() in settings, settings
        # The next start reads the working folder's file, which had none: it gets the same.
        assert s.read(os.path.join(s.work, "marlix.ini")) == settings, \
            "this run's settings were not copied to the working folder"


SCENARIOS = {"favorites": favorites, "mods": mods}

if __name__ == "__main__":
    if len(sys.argv) > 2:
        SCENARIOS[sys.argv[2]](sys.argv[1])
        sys.exit(0)
    # pyatspi stays on the first session's bus, so each scenario runs in a process of its own.
    for name in SCENARIOS:
        rc = subprocess.run([sys.executable, os.path.abspath(__file__), sys.argv[1], name]).returncode
        if rc != 0:
            print("scenario %s: exit status %d" % (name, rc))
            sys.exit(rc)
    print("ok")
