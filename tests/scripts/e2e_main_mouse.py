#!/usr/bin/python3
"""Composing a name with the mouse, as a player does: swatches insert their code with any button,
the character map inserts with the left button only, at the caret. Needs Xvfb, D-Bus, at-spi2,
pyatspi and xdotool (skips without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

# Client-area points: the middle of swatch n, and of the map cell of a code.
SWATCH_LEFT = [8, 57, 105, 153, 201, 249, 297, 345, 392]


def swatch(n):
    return SWATCH_LEFT[n] + 20, 64 + 15


def cell(code):
    return 7 + 16 * (code % 16) + 8, 144 + 16 * (code // 16) + 8


def main(build_dir):
    with e2e.Session(build_dir) as s:
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", 'seta name "x"\n')
        s.write_home(".marlix/marlix.ini", "[General]\nName=ab\nOAConfigFile=%s\n" % cfg)
        s.start()
        main = s.wait_frame("Marlix")
        name = s.find(main, "text", "Name")
        e2e.poll("the stored name", lambda: s.text_of(name) == "ab")

        steps = [
            ("right button on swatch 4, caret at the end", swatch(4), 3, "ab^4"),
            ("left button on the map's A", cell(65), 1, "ab^4A"),
            ("right button on the map inserts nothing", cell(66), 3, "ab^4A"),
            ("middle button on swatch 8", swatch(8), 2, "ab^4A^8"),
            ("the map's code 13 inserts nothing", cell(13), 1, "ab^4A^8"),
        ]
        s.key("Marlix", "End")
        e2e.poll("the caret in the edit box",
                 lambda: name.getState().contains(s.atspi.STATE_FOCUSED))
        for what, (x, y), button, expected in steps:
            s.click_at("Marlix", x, y, button)
            e2e.poll(what, lambda: s.text_of(name) == expected, timeout=10)
        # The caret follows each insertion: Home, then a swatch puts its code first.
        s.key("Marlix", "Home")
        s.click_at("Marlix", *swatch(1))
        e2e.poll("code at the caret", lambda: s.text_of(name) == "^1ab^4A^8", timeout=10)

        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
        assert b"Name=^1ab^4A^8\n" in s.read(s.settings_path)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
