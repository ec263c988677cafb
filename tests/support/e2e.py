"""Drives the real marlix binary as a player would, for end-to-end tests.

Each test process gets one private Xvfb server and D-Bus session bus with the accessibility bus
on it (started by the first Session, ended when the process exits: pyatspi binds to one bus for
good); each Session gets a throwaway HOME and a working folder whose `chars` links to the
repository's glyphs. Widgets are found over the accessibility bus (pyatspi), keys go in
through xdotool. Every wait polls with a timeout; everything started is ended by its id.

    with Session(build_dir) as s:          # SKIPs (exit 77) when Xvfb, D-Bus or pyatspi is missing
        s.write_home(".openarena/baseoa/q3config.cfg", data)
        s.start()                          # build_dir/marlix, cwd = s.work
        box = s.wait_alert("Warning")      # a message box by caption; s.alert_text(box)
        assert s.shown_frames() == []      # captions of the program's windows on screen
        s.click(s.find(box, "push button", "OK"))
        main = s.wait_frame("Marlix")
        s.type_keys("Marlix", "^1Red")     # xdotool into the window with that caption
        s.click_at("Marlix", 20, 70, button=3)
        s.add_favorite(main, "^1Red")      # name box, Add to Fav, its box answered
        s.key("Marlix", "Escape")
        rc = s.wait_exit()

    e2e.start_window_manager()             # openbox on this process's display, until the end
    s.xprop(s.window_id("About"))          # {"WM_TRANSIENT_FOR": "0x...", ...}
"""

import atexit
import ctypes
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def skip(why):
    print("SKIPPED: " + why)
    sys.exit(SKIP)


def read(path):
    """The bytes of a file, or None when it does not exist."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def poll(what, fn, timeout=15.0, interval=0.05):
    """Calls fn until it returns something true, and returns that; fails after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        try:
            got = fn()
        except Exception:  # the accessibility tree changes under us while windows come and go
            got = None
        if got:
            return got
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(interval)


class _Desktop:
    """The private display and buses, shared by every Session of this process."""

    def __init__(self):
        self._procs = []
        atexit.register(self.stop)
        try:
            self._start_display()
            self._start_buses()
        except BaseException:
            self.stop()
            raise

    def stop(self):
        for proc in reversed(self._procs):
            if proc.poll() is None:
                try:  # each helper leads its own process group; helpers it spawned go with it
                    os.killpg(proc.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(proc.pid, signal.SIGKILL)
                    proc.wait()
        self._procs = []
        if getattr(self, "runtime_dir", None):
            shutil.rmtree(self.runtime_dir, ignore_errors=True)

    def start_wm(self):
        if getattr(self, "wm", None) is not None and self.wm.poll() is None:
            return
        if not shutil.which("openbox"):
            skip("openbox is not installed")
        # Its own HOME and config folders: nothing of the runner's desktop is read or written.
        wm_home = tempfile.mkdtemp(prefix="wm-home-", dir=self.runtime_dir)
        env = dict(os.environ, DISPLAY=self.display, HOME=wm_home,
                   XDG_CONFIG_HOME=os.path.join(wm_home, "config"),
                   XDG_CACHE_HOME=os.path.join(wm_home, "cache"),
                   XDG_RUNTIME_DIR=self.runtime_dir, DBUS_SESSION_BUS_ADDRESS=self.bus)
        env.pop("XAUTHORITY", None)
        self.wm = self._spawn(["openbox", "--sm-disable"], env=env)

        def managing():
            if self.wm.poll() is not None:
                raise SystemExit("openbox ended with status %d" % self.wm.returncode)
            check = _xprop(self.display, "-root", "_NET_SUPPORTING_WM_CHECK")
            return check.get("_NET_SUPPORTING_WM_CHECK")

        poll("openbox to manage the display", managing, timeout=30)

    def _spawn(self, argv, **kw):
        # Helpers die with this process even when it cannot clean up (a crash, a kill), so
        # that none outlives the test holding its output open.
        kw.setdefault("stdout", subprocess.DEVNULL)
        kw.setdefault("stderr", subprocess.DEVNULL)
        proc = subprocess.Popen(argv, start_new_session=True, preexec_fn=_die_with_parent, **kw)
        self._procs.append(proc)
        return proc

    def _start_display(self):
        # A random display number, not the lowest free one: a server that another test is just
        # ending can still answer on a number it has already given up. -noreset: otherwise the
        # server resets when its last client leaves, and a program started then cannot connect.
        number = ""
        for _ in range(10):
            r, w = os.pipe()
            wanted = random.randrange(200, 30000)
            proc = self._spawn(["Xvfb", ":%d" % wanted, "-displayfd", str(w), "-screen", "0",
                                "1280x1024x24", "-nolisten", "tcp", "-noreset"], pass_fds=(w,))
            os.close(w)
            with os.fdopen(r) as f:
                number = f.readline().strip()
            if number:
                break
            proc.wait()  # the number was taken; try another
        if not number:
            skip("Xvfb did not start")
        self.display = ":" + number
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("XAUTHORITY", None)
        self.display_waits = 0

        def answers():
            self.display_waits += 1
            return subprocess.run(["xdotool", "getdisplaygeometry"], env=env,
                                  capture_output=True).returncode == 0

        poll("X server %s to answer" % self.display, answers, timeout=30)

    def _start_buses(self):
        # The accessibility bus puts its socket in the runtime folder; keep it ours alone. The
        # session bus gets the same environment, so a launcher it starts on demand is ours too.
        self.runtime_dir = tempfile.mkdtemp(prefix="marlix-e2e-run-")
        env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime_dir)
        env.pop("XAUTHORITY", None)
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                          env=env, stdout=subprocess.PIPE, text=True)
        self.bus = bus.stdout.readline().strip()
        if not self.bus:
            skip("no D-Bus session bus")
        env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)

        # Programs, pyatspi included, that start before the accessibility bus and its registry
        # answer never show up on it. Asking only once the launcher owns its name starts no
        # second launcher.
        def call(*args):
            return subprocess.run(["dbus-send", "--print-reply"] + list(args), env=env,
                                  capture_output=True, text=True)

        def launcher_up():
            reply = call("--session", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                         "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus")
            return "boolean true" in reply.stdout

        def a11y_address():
            reply = call("--session", "--dest=org.a11y.Bus", "/org/a11y/bus",
                         "org.a11y.Bus.GetAddress")
            words = reply.stdout.split('"')
            return words[1] if reply.returncode == 0 and len(words) > 1 else None

        def registry_up(address):
            reply = call("--bus=" + address, "--dest=org.a11y.atspi.Registry",
                         "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Peer.Ping")
            return reply.returncode == 0

        if shutil.which("dbus-send"):
            poll("the accessibility bus launcher", launcher_up, timeout=30)
            address = poll("the accessibility bus", a11y_address, timeout=30)
            poll("the accessibility registry", lambda: registry_up(address), timeout=30)
        # pyatspi finds the accessibility bus through the session bus when it is imported.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        os.environ["DISPLAY"] = self.display
        os.environ["XDG_RUNTIME_DIR"] = self.runtime_dir
        try:
            import pyatspi
        except ImportError:
            skip("python3-pyatspi is not installed")
        self.atspi = pyatspi


_desktop = None


def _xprop(display, *args):
    """xprop's answer as {property: value text}; properties that are not set are left out."""
    env = dict(os.environ, DISPLAY=display)
    env.pop("XAUTHORITY", None)
    out = subprocess.run(["xprop"] + list(args), env=env, capture_output=True, text=True).stdout
    props = {}
    for line in out.splitlines():
        name, sep, value = line.partition(" = ")
        if not sep:
            name, sep, value = line.partition(": ")
            if not sep or "not found" in line or "no such atom" in line:
                continue
            value = value.split("# ")[-1]
        props[name.split("(")[0]] = value.strip()
    return props


def start_window_manager():
    """Starts openbox on the display of this process's Sessions (start one Session first); it
    runs until the process ends."""
    _desktop.start_wm()


def _die_with_parent():
    ctypes.CDLL("libc.so.6", use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Session:
    def __init__(self, build_dir, chars=None):
        """chars: a folder to link as the working folder's chars/ (default: the repository's)."""
        self.build_dir = os.path.abspath(build_dir)
        self.binary = os.path.join(self.build_dir, "marlix")
        self.chars = chars or os.path.join(REPO, "chars")
        self.app_proc = None

    # -- set-up and tear-down ---------------------------------------------------------------
    def __enter__(self):
        global _desktop
        for tool in ("Xvfb", "xdotool", "dbus-daemon"):
            if not shutil.which(tool):
                skip(tool + " is not installed")
        if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
            skip("at-spi2-core is not installed")
        if not os.access(self.binary, os.X_OK):
            skip(self.binary + " is not built")
        if _desktop is None:
            _desktop = _Desktop()
        self.atspi = _desktop.atspi
        self.root = tempfile.mkdtemp(prefix="marlix-e2e-")
        self.home = os.path.join(self.root, "home")
        self.work = os.path.join(self.root, "work")
        os.makedirs(self.home)
        os.makedirs(self.work)
        os.symlink(self.chars, os.path.join(self.work, "chars"))
        # An empty process table, so that no game on the machine makes a save ask first.
        self.argv = [self.binary, "--proc-root=" + os.path.join(self.root, "no-processes")]
        self.env = dict(os.environ, DISPLAY=_desktop.display,
                        DBUS_SESSION_BUS_ADDRESS=_desktop.bus,
                        XDG_RUNTIME_DIR=_desktop.runtime_dir, HOME=self.home,
                        GTK_MODULES="gail:atk-bridge", NO_AT_BRIDGE="0", LC_ALL="C.UTF-8")
        self.env.pop("XAUTHORITY", None)
        return self

    def __exit__(self, *exc):
        if self.app_proc and self.app_proc.poll() is None:
            self.app_proc.kill()
            self.app_proc.wait()
        shutil.rmtree(self.root, ignore_errors=True)
        return False

    # -- files ------------------------------------------------------------------------------
    def write_home(self, rel, data):
        """Writes bytes (or text) to HOME/rel, making folders; returns the full path."""
        path = os.path.join(self.home, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)
        return path

    def read(self, path):
        """The bytes of a file, or None when it does not exist."""
        return read(path)

    @property
    def settings_path(self):
        return os.path.join(self.home, ".marlix", "marlix.ini")

    # -- the program ------------------------------------------------------------------------
    def start(self):
        self.app_proc = subprocess.Popen(self.argv, cwd=self.work, env=self.env,
                                         stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        return self.app_proc

    def start_with_name(self, name):
        """Starts Marlix on a home whose config file and settings hold name, which is also the one
        favourite; waits until the box shows it. Returns the config path, the main window and the
        name box."""
        cfg = self.write_home(".openarena/baseoa/q3config.cfg", 'seta name "%s"\n' % name)
        self.write_home(".marlix/marlix.ini", "[General]\nName=%s\nOAConfigFile=%s\n"
                        "[Favorites]\nCount=1\n1=%s\n" % (name, cfg, name))
        self.start()
        main = self.wait_frame("Marlix")
        box = self.find(main, "text", "Name")
        poll("the stored name", lambda: self.text_of(box) == name)
        return cfg, main, box

    def wait_exit(self, timeout=15.0):
        """The exit status; fails when the program is still running after timeout seconds."""
        try:
            self.app_proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError("marlix did not exit")
        self.stderr = self.app_proc.stderr.read().decode(errors="replace")
        return self.app_proc.returncode

    def application(self, timeout=30.0):
        desktop = self.atspi.Registry.getDesktop(0)

        def find():
            if self.app_proc is not None and self.app_proc.poll() is not None:
                raise SystemExit("marlix ended with status %d before its window was found "
                                 "(display %s, answered after %d tries): %s"
                                 % (self.app_proc.returncode, _desktop.display,
                                    _desktop.display_waits,
                                    self.app_proc.stderr.read().decode(errors="replace")))
            for app in desktop:
                if app is not None and app.name == "marlix":
                    return app
            return None

        return poll("marlix on the accessibility bus", find, timeout)

    # -- widgets ----------------------------------------------------------------------------
    def _top(self, role, name, timeout):
        def find():
            for top in self.application(timeout):
                if top is None or top.getRoleName() not in role or top.name != name:
                    continue
                if top.getState().contains(self.atspi.STATE_SHOWING):
                    return top
            return None

        return poll("%s %r" % (role, name), find, timeout)

    def wait_frame(self, caption, timeout=30.0):
        """A shown window of the program by its caption: the main window (a frame) or a dialog."""
        return self._top(("frame", "dialog"), caption, timeout)

    def wait_alert(self, caption, timeout=30.0):
        """A shown message box by its caption."""
        return self._top(("alert",), caption, timeout)

    def shown_frames(self):
        """Captions of the program's windows that are on screen now."""
        return [t.name for t in self.application() if t is not None and
                t.getRoleName() in ("frame", "dialog") and t.getState().contains(self.atspi.STATE_SHOWING)]

    def find(self, root, role, name, timeout=10.0):
        """The first accessible below root with this role name ("push button", "text", "label")
        and accessible name."""
        def search():
            return self.atspi.findDescendant(
                root, lambda a: a is not None and a.getRoleName() == role and a.name == name)

        return poll("%s %r" % (role, name), search, timeout)

    def alert_text(self, alert):
        """The message of a message box: its labels other than the caption, joined by newlines."""
        labels = self.atspi.findAllDescendants(
            alert, lambda a: a is not None and a.getRoleName() == "label")
        return "\n".join(l.name for l in labels if l.name)

    def add_favorite(self, main, name, answer=True):
        """Puts name into the main window's name box and clicks Add to Fav; its box "Success" is
        answered with OK unless answer is false, and then left open."""
        box = self.find(main, "text", "Name")
        box.queryEditableText().setTextContents(name)
        poll("the name %r" % name, lambda: self.text_of(box) == name)
        self.click(self.find(main, "push button", "Add to Fav"))
        done = self.wait_alert("Success")
        if answer:
            self.click(self.find(done, "push button", "OK"))
            poll("the box to close", lambda: self.gone(done))

    def text_of(self, accessible):
        """What an entry shows."""
        return accessible.queryText().getText(0, -1)

    def click(self, button):
        """Clicks a button through its accessible action; the click runs on the program's loop."""
        button.queryAction().doAction(0)

    def gone(self, accessible):
        try:
            return not accessible.getState().contains(self.atspi.STATE_SHOWING)
        except Exception:
            return True

    # -- keyboard ---------------------------------------------------------------------------
    def window_id(self, caption, timeout=10.0):
        def find():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                  "^%s$" % caption], env=self.env, capture_output=True,
                                 text=True).stdout.split()
            return out[0] if out else None

        return poll("X window %r" % caption, find, timeout)

    def _xdotool(self, caption, *args):
        # Every xdotool --sync here has a timeout: its waits have no end of their own, and a window
        # that never gets the focus must fail the test, not hang it.
        wid = self.window_id(caption)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=self.env, check=True, timeout=30)
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True)

    def key(self, caption, *keys):
        """Presses keys (xdotool names such as Escape, ctrl+a) in the window with that caption."""
        self._xdotool(caption, "key", "--clearmodifiers", *keys)

    def click_at(self, caption, x, y, button=1):
        """A mouse click (press and release) at x, y in the client area of the window with that
        caption; button 1 is the left one, 3 the right."""
        wid = self.window_id(caption)
        subprocess.run(["xdotool", "mousemove", "--sync", "--window", wid, str(x), str(y),
                        "click", str(button)], env=self.env, check=True, timeout=30)

    def xprop(self, wid, *props):
        """Properties of an X window (a decimal id, as window_id gives), or of the root
        window for "-root"."""
        return _xprop(_desktop.display, *((["-root"] if wid == "-root" else ["-id", wid]) +
                                          list(props)))

    def geometry(self, wid):
        """(x, y, width, height) of an X window's client area on the screen."""
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=self.env,
                             capture_output=True, text=True, check=True).stdout
        values = dict(line.split("=", 1) for line in out.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def type_keys(self, caption, text):
        """Types text, key by key, into the window with that caption."""
        self._xdotool(caption, "type", "--delay", "15", text)
