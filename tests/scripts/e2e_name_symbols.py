#!/usr/bin/python3
"""Symbols typed into the name box stay what they are, through Add to Fav and Quit into the
settings file, whole: "Pro▂Gamer" once became "Pro", a line feed and "Gamer", and the file kept
only "Pro". A stored name with an arrow and a diamond shows them. Needs Xvfb, D-Bus, at-spi2,
pyatspi and xdotool (skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402


def main(build_dir):
    with e2e.Session(build_dir) as s:
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", 'seta name "x"\n')
        stored = "go\u2190 \u25c6Ace\u25c6"
        s.write_home(".marlix/marlix.ini",
                     ("[General]\nName=%s\nOAConfigFile=%s\n" % (stored, cfg)).encode())
        s.start()
        main = s.wait_frame("Marlix")
        name = s.find(main, "text", "Name")
        e2e.poll("the stored name as it is", lambda: s.text_of(name) == stored)

        s.click(s.find(main, "push button", "Clear"))
        e2e.poll("an empty box", lambda: s.text_of(name) == "")
        typed = "Pro\u2582Gamer"
        s.type_keys("Marlix", "ProGamer")
        e2e.poll("the typed letters", lambda: s.text_of(name) == "ProGamer", timeout=10)
        # The symbol goes in as an input method commits it: xdotool would have to remap a key
        # for it, which the program can see too late on a busy machine. GTK takes the length in
        # bytes.
        name.queryEditableText().insertText(3, "\u2582", len("\u2582".encode()))
        e2e.poll("the typed name", lambda: s.text_of(name) == typed, timeout=10)
        s.click(s.find(main, "push button", "Add to Fav"))
        box = s.wait_alert("Success")
        s.click(s.find(box, "push button", "OK"))
        s.click(s.find(main, "push button", "Quit"))
        assert s.wait_exit() == 0, s.stderr
        settings = s.read(s.settings_path)
        line = typed.encode()
        assert b"Name=" + line + b"\n" in settings, settings
        assert b"1=" + line + b"\n" in settings, settings
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
