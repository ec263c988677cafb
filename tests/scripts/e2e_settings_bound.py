#!/usr/bin/python3
"""The settings file is never written larger than start-up reads back (16 MiB), in the real
program: Add to Fav refuses a name that would take the file past that, and a name in the box that
would still do so at Quit leaves the file as it was, each with its box. Needs Xvfb, D-Bus, at-spi2,
pyatspi and xdotool (skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

BOUND = 16 << 20
BIG = "b" * 65534  # as long as the name box holds


def settings_text(cfg, slack):
    """A settings file of favourites that leaves slack bytes below the bound."""
    head = "[General]\nName=Old\nOAConfigFile=%s\n\n[Favorites]\nCount=256\n" % cfg
    lines = ["%d=%s\n" % (i, "f" * 65534) for i in range(1, 256)]
    size = len(head) + sum(len(l) for l in lines) + len("256=\n")
    return head + "".join(lines) + "256=" + "f" * (BOUND - slack - size) + "\n"


def answer(s, caption, words):
    box = s.wait_alert(caption)
    text = s.alert_text(box)
    assert words in text, text
    s.click(s.find(box, "push button", "OK"))
    e2e.poll("the box to close", lambda: s.gone(box))
    return text


def main(build_dir):
    with e2e.Session(build_dir) as s:
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", 'seta name "Old"\n')
        before = settings_text(cfg, 30000).encode()
        s.write_home(".marlix/marlix.ini", before)
        s.start()
        main = s.wait_frame("Marlix")
        name = s.find(main, "text", "Name")
        e2e.poll("the stored name in the box", lambda: s.text_of(name) == "Old")

        name.queryEditableText().setTextContents(BIG)
        e2e.poll("the long name in the box", lambda: len(s.text_of(name)) == len(BIG))
        s.click(s.find(main, "push button", "Add to Fav"))
        text = answer(s, "Favorites", "The name was not added to favorites: with it the settings"
                      " file %s would take " % s.settings_path)
        print(text)

        s.click(s.find(main, "push button", "Quit"))
        text = answer(s, "Settings File Error", "The settings were not saved, because the settings"
                      " file %s would take " % s.settings_path)
        print(text)
        assert s.wait_exit() == 0, s.stderr
        assert s.read(s.settings_path) == before, "the settings file changed"
        assert not os.path.exists(s.settings_path + ".new")
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
