#!/usr/bin/python3
"""A glyph file missing from chars/: start-up reports it and ends with a non-zero status before
any window is shown and without writing settings. Needs Xvfb, D-Bus, at-spi2, pyatspi and xdotool
(skips without them); argument: the build folder."""

import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402


def main(build_dir):
    with tempfile.TemporaryDirectory(prefix="marlix-chars-") as chars:
        for n in range(128):
            if n != 57:
                os.symlink(os.path.join(e2e.REPO, "chars", "%d.png" % n),
                           os.path.join(chars, "%d.png" % n))
        with e2e.Session(build_dir, chars=chars) as s:
            s.write_home(".openarena/baseoa/q3config.cfg", 'seta name "x"\n')
            s.write_home(".marlix/marlix.ini", "")
            os.remove(s.settings_path)  # the folder exists, as after an earlier run; no file
            s.start()
            box = s.wait_alert("Error")
            assert "chars/57.png" in s.alert_text(box), s.alert_text(box)
            shown = [t.name for t in s.application() if t is not None and t.getRoleName() in ("frame", "dialog")]
            assert shown == [], "windows exist before the glyphs loaded: %r" % shown
            s.click(s.find(box, "push button", "OK"))
            rc = s.wait_exit()
            assert rc != 0, "exit status 0 after a missing glyph"
            assert "chars/57.png" in s.stderr, s.stderr
            assert s.read(s.settings_path) is None, "settings written"
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
