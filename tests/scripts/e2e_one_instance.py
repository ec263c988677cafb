#!/usr/bin/python3
"""One Marlix per settings file: a second start with the same HOME and working folder brings the
running window to the front and exits 0 without touching the settings, so favourites added in the
first before and after it are all in the settings at exit. Under bare Xvfb and then under openbox,
where the first window is minimised before the second start and must come back active; with a
dialog open in the first, the dialog comes to the front and takes the focus. A first
one that cannot answer (stopped) gets the box "Marlix is already running." from the second, which
then exits 1. Needs Xvfb, openbox, xprop, D-Bus, at-spi2, pyatspi and xdotool (skips without
them); argument: the build folder."""

import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FIXTURE = os.path.join(e2e.REPO, "tests", "fixtures", "q3config.cfg")


def open_by_click(s, main, button, caption):
    """Opens a dialog with a real mouse click on a main window button. A click that comes while
    the window is still settling after being raised can be lost, so it is made again until the
    dialog shows; once it does, its modal grab keeps a repeated click from reaching the button."""
    for _ in range(6):
        # Window coordinates: screen ones can be stale once the window manager has moved it.
        box = s.find(main, "push button", button).queryComponent().getExtents(1)
        s.click_at("Marlix", box.x + box.width // 2, box.y + box.height // 2)
        try:
            return s.wait_frame(caption, timeout=5.0)
        except AssertionError:
            pass
    return s.wait_frame(caption, timeout=5.0)


def start_second(s):
    return subprocess.Popen(s.argv, cwd=s.work, env=s.env, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)


def window_state(s, wid):
    return s.xprop(wid, "_NET_WM_STATE").get("_NET_WM_STATE", "")


def active(s):
    return int(s.xprop("-root", "_NET_ACTIVE_WINDOW").get("_NET_ACTIVE_WINDOW", "0"), 16)


def focused(s):
    out = subprocess.run(["xdotool", "getwindowfocus"], env=s.env, capture_output=True,
                         text=True).stdout.strip()
    return int(out) if out.isdigit() else 0


def raises(s, wm):
    main = s.wait_frame("Marlix")
    s.add_favorite(main, "^1One")
    wid = s.window_id("Marlix")
    if wm:
        subprocess.run(["xdotool", "windowminimize", "--sync", wid], env=s.env, check=True, timeout=30)
        e2e.poll("the main window minimised", lambda: "HIDDEN" in window_state(s, wid))
    settings_before = s.read(s.settings_path)

    second = start_second(s)
    out, err = second.communicate(timeout=20)
    assert second.returncode == 0, (second.returncode, err)
    assert out == b"" and err == b"", (out, err)
    assert s.read(s.settings_path) == settings_before, "the second start touched the settings"
    if wm:
        e2e.poll("the main window shown again", lambda: "HIDDEN" not in window_state(s, wid))
        e2e.poll("the main window active", lambda: active(s) == int(wid))

    # With a dialog open, the dialog comes to the front with the focus, as it holds the input.
    # A real click, so that the program's last user time is older than the focus change below,
    # which the second start must still win.
    cfg = open_by_click(s, main, "Config", "Configuration")
    dialog = s.window_id("Configuration")
    subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=s.env, check=True, timeout=30)
    second = start_second(s)
    assert second.wait(timeout=20) == 0, second.stderr.read()
    if wm:
        e2e.poll("the dialog active", lambda: active(s) == int(dialog))
    else:
        e2e.poll("the dialog focused", lambda: focused(s) == int(dialog))
    s.click(s.find(cfg, "push button", "Cancel"))
    e2e.poll("the Configuration window to close", lambda: s.gone(cfg))

    s.add_favorite(main, "^2Two")
    s.key("Marlix", "Escape")
    assert s.wait_exit() == 0, s.stderr
    settings = s.read(s.settings_path)
    assert b"[Favorites]\nCount=2\n1=^1One\n2=^2Two\n" in settings, settings


def no_answer(s):
    s.wait_frame("Marlix")
    s.app_proc.send_signal(signal.SIGSTOP)
    try:
        second = start_second(s)

        def box():
            out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                  str(second.pid), "--name", "^Marlix$"], env=s.env,
                                 capture_output=True, text=True).stdout.split()
            return out[0] if out else None

        wid = e2e.poll("the box of the second start", box, timeout=30)
        # The box's text, read off the accessibility bus would need the stopped first one to
        # answer too; the second one's standard error stays empty, so the box is all it says.
        subprocess.run(["xdotool", "windowfocus", "--sync", wid, "key", "Return"], env=s.env,
                       check=True, timeout=30)
        out, err = second.communicate(timeout=20)
        assert second.returncode == 1, (second.returncode, err)
    finally:
        s.app_proc.send_signal(signal.SIGCONT)
    s.key("Marlix", "Escape")
    assert s.wait_exit() == 0, s.stderr


def start_first(s):
    cfg = s.write_home(".openarena/baseoa/q3config.cfg", s.read(FIXTURE))
    s.write_home(".marlix/marlix.ini", "[General]\nOAConfigFile=%s\n" % cfg)
    s.start()


def main(build_dir):
    with e2e.Session(build_dir) as s:
        start_first(s)
        no_answer(s)
    for wm in (False, True):
        with e2e.Session(build_dir) as s:
            if wm:
                e2e.start_window_manager()
            start_first(s)
            raises(s, wm)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
