#!/usr/bin/python3
"""What a screen reader is told over the accessibility bus as the main window changes: the status
area is a status bar whose labels read its facts, and a notification in it shows anew for each
change a reader is to hear (a new start of the game, a new reason why servers change the name, a
map's message), but not for the byte count nor for what servers show while only the name in it
changes; the name box's description is not set again on every key, since a reader speaks it
each time, nor does the focus go to the box and back when a key on the map inserts. The
preview's text is its name, the name's colours in words, each run of characters with its colour
as the text's attribute; the map's items have the extents of their cells; the favourites'
box names a name as a player sees it. Needs Xvfb, D-Bus, at-spi2, pyatspi and xdotool (skips
without them); argument: the build folder."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

NAME = "^3Yellow^7Sub"
NOT_SAVED = "Not saved yet: the game starts as YellowSub."


class Heard:
    """The events of these types the program sends, as (type, role, name, detail1)."""

    def __init__(self, atspi, *types):
        from gi.repository import GLib
        self._context = GLib.MainContext.default()
        self._atspi = atspi
        self.events = []
        self._types = types
        for t in types:
            atspi.Registry.registerEventListener(self._heard, t)

    def _heard(self, event):
        try:
            self.events.append((event.type, event.source.getRoleName(), event.source.name,
                                event.detail1))
        except Exception:
            pass

    def pump(self, seconds=0.0):
        """Takes in the events that have come, waiting seconds for more."""
        import time
        end = time.monotonic() + seconds
        while True:
            while self._context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def notices(self):
        self.pump()
        return [name for (t, role, name, shown) in self.events
                if role == "notification" and shown == 1]

    def stop(self):
        for t in self._types:
            self._atspi.Registry.deregisterEventListener(self._heard, t)


def main(build_dir):
    with e2e.Session(build_dir) as s:
        _, main, name = s.start_with_name(NAME)

        # The status area: a status bar whose labels read the facts.
        bar = e2e.poll("the status bar", lambda: s.atspi.findDescendant(
            main, lambda a: a is not None and a.getRoleName() == "status bar"))
        labels = lambda: [l.name for l in s.atspi.findAllDescendants(
            bar, lambda a: a is not None and a.getRoleName() == "label") if l.name]
        e2e.poll("the facts in the bar's labels",
                 lambda: labels() == ["13 of 35 bytes", "The game starts with this name."])

        heard = Heard(s.atspi, "object:state-changed:showing",
                      "object:property-change:accessible-description",
                      "object:state-changed:focused")
        # (name typed, what a reader is told): the size alone is never told.
        steps = (
            (NAME + "x", NOT_SAVED),
            (NAME + "xy", None),
            ("   Bob", "Servers show: Bob (blanks at the start are dropped)"),
            ("   Bobby", None),  # the same reason, another name in it
            (NAME, "The game starts with this name."),
        )
        for typed, told in steps:
            before = len(heard.notices())
            name.queryEditableText().setTextContents(typed)
            e2e.poll("the name %r" % typed, lambda: s.text_of(name) == typed)
            if told is None:
                heard.pump(1.0)
                assert heard.notices()[before:] == [], (typed, heard.notices()[before:])
            else:
                e2e.poll("a notice for %r" % typed, lambda: heard.notices()[before:] == [told])
        assert any(l.startswith("13 of 35") for l in labels()), labels()

        chars = s.atspi.findDescendant(
            main, lambda a: a is not None and a.getRoleName() == "list")
        # A message of the map is told as it comes; an insertion from the map's keys keeps the
        # focus there, so that a reader does not announce the focus coming back over it.
        before = len(heard.notices())
        s.key("Marlix", "shift+Tab", *(["Right"] * 12), "Return")  # the map, on to code 13
        e2e.poll("the map's message told", lambda: heard.notices()[before:] == [
            "Code 13 is not inserted: it is a line break and would split the name's line in "
            "the config file."])
        s.key("Marlix", "Left")
        e2e.poll("the map on code 12", lambda: chars.name.startswith("Character map, code 12,"))
        heard.pump(0.5)
        before = len(heard.events)
        s.key("Marlix", "Return")
        e2e.poll("code 12 inserted", lambda: "\U0010FF0C" in s.text_of(name))
        heard.pump(0.5)
        moved = [e for e in heard.events[before:] if e[0].endswith("focused")]
        assert moved == [], moved
        name.queryEditableText().setTextContents(NAME)
        e2e.poll("the name back", lambda: s.text_of(name) == NAME)

        # Keys typed into the box do not set its description again.
        s.key("Marlix", "Tab")
        e2e.poll("the name box focused", lambda: name.getState().contains(s.atspi.STATE_FOCUSED))
        heard.pump(0.5)
        before = len(heard.events)
        s.key("Marlix", "End", "a", "b", "c")
        e2e.poll("the keys typed", lambda: s.text_of(name) == NAME + "abc")
        heard.pump(0.5)
        described = [e for e in heard.events[before:] if e[0].endswith("description")
                     and e[1] == "text"]
        assert described == [], described
        heard.stop()
        name.queryEditableText().setTextContents(NAME)
        e2e.poll("the name back", lambda: s.text_of(name) == NAME)

        # The preview's text: the colours in words, each run in its colour.
        preview = s.atspi.findDescendant(
            main, lambda a: a is not None and a.name.startswith("Preview"))
        text = preview.queryText()
        e2e.poll("the preview's text", lambda: text.getText(0, -1) ==
                 "Preview: Yellow in yellow, then Sub in white")
        for offset, colour, run in ((0, None, (0, 9)), (9, "65535,65535,0", (9, 15)),
                                    (16, None, (15, 32)), (33, "65535,65535,65535", (32, 35)),
                                    (40, None, (35, 44))):
            attrs, start, end = text.getAttributeRun(offset, False)
            assert (start, end) == run, (offset, start, end)
            fg = [a.split(":", 1)[1] for a in attrs if a.startswith("fg-color:")]
            assert fg == ([colour] if colour else []), (offset, attrs)

        # The map's items lie on their cells, 16 pixels square at this screen's scale.
        whole = chars.queryComponent().getExtents(s.atspi.DESKTOP_COORDS)
        for code in (0, 17, 127):
            box = chars.getChildAtIndex(code).queryComponent().getExtents(s.atspi.DESKTOP_COORDS)
            assert (box.x, box.y, box.width, box.height) == (
                whole.x + code % 16 * 16, whole.y + code // 16 * 16, 16, 16), (code, box)
            at = chars.queryComponent().getAccessibleAtPoint(box.x + 8, box.y + 8,
                                                             s.atspi.DESKTOP_COORDS)
            assert at is not None and at.getIndexInParent() == code, (code, at)

        # A name in the favourites' box reads as a player sees it.
        s.click(s.find(main, "push button", "Add to Fav"))
        box = s.wait_alert("Favorites")
        assert s.alert_text(box) == "YellowSub is already in your favorites.", s.alert_text(box)
        s.click(s.find(box, "push button", "OK"))
        e2e.poll("the box to close", lambda: s.gone(box))

        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
