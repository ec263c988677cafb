#!/usr/bin/python3
"""The X server going away (a logout, a crashed server) ends Marlix as Quit does: the name typed
in this run is in the settings file afterwards, also with the About window open at the time, or
in the middle of a batch save (which then writes no further file, and standard error and the
settings file list which files got the name); it says on standard error why it ended and exits
with status 1. Each case runs on an X server of its own, which the test then ends. Needs Xvfb and
xdotool (skips without them); argument: the build folder."""

import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FIXTURE = os.path.join(e2e.REPO, "tests", "fixtures", "q3config.cfg")


def start_server():
    """A private Xvfb: (process, display name)."""
    for _ in range(10):
        r, w = os.pipe()
        proc = subprocess.Popen(["Xvfb", ":%d" % random.randrange(200, 30000), "-displayfd",
                                 str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                 "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True,
                                preexec_fn=e2e._die_with_parent)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if number:
            return proc, ":" + number
        proc.wait()
    e2e.skip("Xvfb did not start")


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True,
                          timeout=30).stdout.split()


def window(env, caption):
    return e2e.poll("the window %r" % caption, lambda: xdotool(
        env, "search", "--onlyvisible", "--name", "^%s$" % caption))[0]


OLD = b'seta name "Old"\n'
OLDER = b'seta name "Older"\n'
MODS = ["m%02d" % i for i in range(1, 11)]


def run_case(build_dir, root, setting):
    """setting: "main" (the main window alone), "about" (the About window open) or "batch" (ten
    mods saved from Mod Select, the server ending at the question about m05's missing file)."""
    home = os.path.join(root, "home")
    work = os.path.join(root, "work")
    os.makedirs(os.path.join(home, ".openarena", "baseoa"))
    os.makedirs(os.path.join(home, ".marlix"))
    os.makedirs(work)
    os.symlink(os.path.join(e2e.REPO, "chars"), os.path.join(work, "chars"))
    cfg = os.path.join(home, ".openarena", "baseoa", "q3config.cfg")
    shutil.copy(FIXTURE, cfg)
    cfgs = []
    if setting == "batch":
        os.remove(cfg)
        os.rmdir(os.path.dirname(cfg))
        for mod in MODS:
            os.makedirs(os.path.join(home, ".openarena", mod))
            cfgs.append(os.path.join(home, ".openarena", mod, "q3config.cfg"))
            for path, data in ((cfgs[-1], OLD), (cfgs[-1] + ".bak", OLDER)):
                with open(path, "wb") as f:
                    f.write(data)
        cfg = cfgs[0]
    settings = os.path.join(home, ".marlix", "marlix.ini")
    with open(settings, "w") as f:
        f.write("[General]\nName=Before\nOAConfigFile=%s\n" % cfg)

    server, display = start_server()
    env = dict(os.environ, DISPLAY=display, HOME=home, NO_AT_BRIDGE="1", LC_ALL="C.UTF-8")
    env.pop("XAUTHORITY", None)
    app = subprocess.Popen([os.path.join(build_dir, "marlix"),
                            "--proc-root=" + os.path.join(work, "no-processes")], cwd=work, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        main = window(env, "Marlix")
        # The name box has the focus at start; ctrl+a selects its text, which typing replaces.
        subprocess.run(["xdotool", "windowfocus", "--sync", main, "key", "ctrl+a", "type",
                        "--delay", "15", "Lost"], env=env, check=True, timeout=30)
        if setting == "batch":
            os.remove(cfgs[4])
            subprocess.run(["xdotool", "key", "alt+e"], env=env, check=True, timeout=30)
            select = window(env, "Mod Select")
            subprocess.run(["xdotool", "windowfocus", "--sync", select, "key", "alt+s"], env=env,
                           check=True, timeout=30)
            window(env, "OA Config File")
        else:
            # The About window shows once the program has taken every key typed before alt+a,
            # so the name is in the box when the server goes.
            subprocess.run(["xdotool", "key", "alt+a"], env=env, check=True, timeout=30)
            about = window(env, "About")
        if setting == "main":
            subprocess.run(["xdotool", "windowfocus", "--sync", about, "key", "Escape"], env=env,
                           check=True, timeout=30)
            e2e.poll("the About window to close", lambda: not xdotool(
                env, "search", "--onlyvisible", "--name", "^About$"))
        os.killpg(server.pid, signal.SIGTERM)
        server.wait(timeout=30)
        try:
            out, err = app.communicate(timeout=30)
        except subprocess.TimeoutExpired:
            raise AssertionError("marlix did not end when its display went away")
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()
        if server.poll() is None:
            os.killpg(server.pid, signal.SIGKILL)
            server.wait()
    what = {"main": "with the main window alone", "about": "with the About window open",
            "batch": "at the question of the fifth of ten mods"}[setting]
    with open(settings) as f:
        text = f.read()
    assert "Name=Lost\n" in text, (what, text, err)
    assert app.returncode == 1, (what, app.returncode, err)
    assert b"connection to the X display was lost" in err, (what, err)
    if setting == "batch":
        files = [(e2e.read(c), e2e.read(c + ".bak")) for c in cfgs]
        assert files[:4] == [(b'seta name "Lost"\n', OLD)] * 4, (what, files)
        assert files[4] == (None, OLDER), (what, files)
        assert files[5:] == [(OLD, OLDER)] * 5, (what, files)
        lines = "".join("marlix: %s: %s\n" % ("saved" if i < 4 else "not saved", c)
                        for i, c in enumerate(cfgs))
        assert ("marlix: the run ended during a save of the name (saved: 4, not saved: 6):\n"
                + lines).encode() in err, (what, err)
        assert text.endswith(
            "[Save Outcome]\nName=Lost\nSaved=4\n"
            + "".join("Saved%d=%s\n" % (i + 1, c) for i, c in enumerate(cfgs[:4]))
            + "NotSaved=6\n"
            + "".join("NotSaved%d=%s\n" % (i + 1, c) for i, c in enumerate(cfgs[4:]))), text
    print("ok   " + what)


def main(build_dir):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            e2e.skip(tool + " is not installed")
    for setting in ("main", "about", "batch"):
        root = tempfile.mkdtemp(prefix="marlix-e2e-")
        try:
            run_case(os.path.abspath(build_dir), root, setting)
        finally:
            shutil.rmtree(root, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
