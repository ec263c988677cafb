#!/usr/bin/python3
"""Every dialog and message box belongs to the window that opened it, first under bare Xvfb and
then under a real window manager (openbox): transient for its opener, a dialog to the window
manager, no taskbar entry, centred on its opener; under openbox it also has the focus and stays
above the main window after the main window is clicked. Each one is closed from the keyboard.
Needs Xvfb, openbox, xprop, D-Bus, at-spi2, pyatspi and xdotool (skips without them);
argument: the build folder."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FIXTURE = os.path.join(e2e.REPO, "tests", "fixtures", "q3config.cfg")


def check_dialog(s, caption, opener_caption, wm, click_main=True):
    wid = s.window_id(caption)
    opener = s.window_id(opener_caption)
    what = "%s (%s)" % (caption, "openbox" if wm else "bare Xvfb")

    def props():
        p = s.xprop(wid, "WM_TRANSIENT_FOR", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE")
        return p if "SKIP_TASKBAR" in p.get("_NET_WM_STATE", "") else None

    p = e2e.poll(what + ": its window properties", props)
    assert int(p.get("WM_TRANSIENT_FOR", "0"), 16) == int(opener), (what, p, opener)
    assert p["_NET_WM_WINDOW_TYPE"].startswith("_NET_WM_WINDOW_TYPE_DIALOG"), (what, p)

    x, y, w, h = s.geometry(wid)
    ox, oy, ow, oh = s.geometry(opener)
    centre, opener_centre = (x + w // 2, y + h // 2), (ox + ow // 2, oy + oh // 2)
    # Frame on frame: the two have the same decorations, so the client areas share a centre.
    assert all(abs(a - b) <= 3 for a, b in zip(centre, opener_centre)), \
        (what, "not centred on its opener", centre, opener_centre)
    if not wm:
        return wid

    def active():
        return int(s.xprop("-root", "_NET_ACTIVE_WINDOW").get("_NET_ACTIVE_WINDOW", "0"), 16)

    e2e.poll(what + " to have the focus", lambda: active() == int(wid))
    if not click_main:
        return wid
    # Out of the way, so that a click reaches the main window itself.
    subprocess.run(["xdotool", "windowmove", "--sync", wid, str(1280 - w - 10), str(1024 - h - 40)], env=s.env, timeout=30)
    main = s.window_id("Marlix")
    subprocess.run(["xdotool", "mousemove", "--sync", "--window", main, "5", "5", "click", "1"],
                   env=s.env, check=True, timeout=30)

    def stacking():
        ids = s.xprop("-root", "_NET_CLIENT_LIST_STACKING").get("_NET_CLIENT_LIST_STACKING", "")
        return [int(i, 16) for i in ids.split(", ") if i]

    order = e2e.poll("the stacking order", stacking)
    assert order.index(int(wid)) > order.index(int(main)), (what, "fell behind the main window")
    e2e.poll(what + " to keep the focus", lambda: active() == int(wid))
    return wid


def run(s, wm):
    s.start()
    main = s.wait_frame("Marlix")
    name = s.find(main, "text", "Name")
    e2e.poll("the stored name", lambda: s.text_of(name) == "^1Red")

    for button, caption in (("About", "About"), ("Favorites", "Favorites"),
                            ("Save Select", "Mod Select")):
        s.click(s.find(main, "push button", button))
        frame = s.wait_frame(caption)
        check_dialog(s, caption, "Marlix", wm)
        s.key(caption, "Escape")
        e2e.poll(caption + " to close on Escape", lambda: s.gone(frame))

    s.click(s.find(main, "push button", "Config"))
    cfg = s.wait_frame("Configuration")
    check_dialog(s, "Configuration", "Marlix", wm, click_main=False)  # stays put for the next
    s.click(s.find(cfg, "push button", "Browse"))
    chooser = "Find the OpenArena base config file"
    s.window_id(chooser)
    check_dialog(s, chooser, "Configuration", wm)
    s.key(chooser, "Escape")
    e2e.poll("the file chooser to close", lambda: not subprocess.run(
        ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % chooser], env=s.env,
        capture_output=True).stdout)
    s.key("Configuration", "Escape")
    e2e.poll("Configuration to close on Escape", lambda: s.gone(cfg))

    s.click(s.find(main, "push button", "Add to Fav"))
    box = s.wait_alert("Success")
    check_dialog(s, "Success", "Marlix", wm)
    s.key("Success", "Return")
    e2e.poll("the box to close on Enter", lambda: s.gone(box))

    s.key("Marlix", "Escape")
    assert s.wait_exit() == 0, s.stderr
    # The clicks on the main window while a dialog was open changed nothing.
    assert b"Name=^1Red\n" in s.read(s.settings_path)
    assert b"Count=1\n1=^1Red\n" in s.read(s.settings_path)


def main(build_dir):
    for wm in (False, True):
        with e2e.Session(build_dir) as s:
            cfg = s.write_home(".openarena/baseoa/q3config.cfg", s.read(FIXTURE))
            s.write_home(".marlix/marlix.ini", "[General]\nName=^1Red\nOAConfigFile=%s\n" % cfg)
            if wm:
                e2e.start_window_manager()
            run(s, wm)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
