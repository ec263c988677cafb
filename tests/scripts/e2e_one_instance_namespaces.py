#!/usr/bin/python3
"""One Marlix per settings file however a second start reaches it: with HOME bind-mounted at
another path (unshare -m), where the running one is asked to come forward and the second exits 0,
and from another network namespace (unshare -n), where the running one cannot be reached: the
second says "Marlix is already running." in a box and exits 1. Either way the second never runs
beside the first, and the favourites the first adds before and after it are all in the settings
at exit. Where no file can be locked (HOME read-only and no ~/.marlix, or flock failing with
ENOLCK under strace, as on a network file system without locks), a start says on standard error
how far it is guarded, and a second start in the same network namespace still brings it forward. Needs what e2e_one_instance.py needs, plus unshare(1) and a kernel that lets
this user make the namespaces (skips otherwise); argument: the build folder."""

import os
import shutil
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import e2e  # noqa: E402

FIXTURE = os.path.join(e2e.REPO, "tests", "fixtures", "q3config.cfg")
BIND = 'mount --bind "$1" "$2" && shift 2 && exec "$@"'
READ_ONLY = 'mount --bind -o ro "$1" "$1" && shift && exec "$@"'


def second_start(s, how):
    """The second start's argv and HOME: the same HOME seen through a bind mount at another path,
    or the same HOME from a new network namespace."""
    if how == "net":
        return ["unshare", "-n", "--"] + s.argv, s.home
    bound = os.path.join(s.root, "bound-home")
    os.makedirs(bound, exist_ok=True)
    return ["unshare", "-m", "--propagation", "private", "sh", "-c", BIND, "sh", s.home,
            bound] + s.argv, bound


def kernel_refuses(how):
    """Why this machine cannot make the namespace, or None."""
    tool = "strace" if how == "noflock" else "unshare"
    if not shutil.which(tool):
        return tool + " is not installed"
    probe = {"net": ["unshare", "-n", "true"],
             "bind": ["unshare", "-m", "--propagation", "private", "sh", "-c",
                      "mount --bind / /mnt"],
             "nolock": ["unshare", "-m", "--propagation", "private", "sh", "-c",
                        "mount --bind -o ro /mnt /mnt"],
             "noflock": ["strace", "-o", "/dev/null", "true"]}[how]
    done = subprocess.run(probe, capture_output=True, text=True)
    return None if done.returncode == 0 else "the kernel refused %s: %s" % (
        " ".join(probe), done.stderr.strip())


def windows_of(s, pid):
    """The second start's windows captioned Marlix, as (id, window type)."""
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                          "--name", "^Marlix$"], env=s.env, capture_output=True,
                         text=True).stdout.split()
    return [(w, s.xprop(w, "_NET_WM_WINDOW_TYPE").get("_NET_WM_WINDOW_TYPE", "")) for w in out]


def fail_beside(s, second, settings_env_home, what):
    """The second runs beside the first: ends the first, then the second, both as Quit does, and
    fails with what the settings file held after each."""
    s.app_proc.send_signal(signal.SIGTERM)
    s.wait_exit()
    after_first = s.read(s.settings_path)
    second.send_signal(signal.SIGTERM)
    second.communicate(timeout=20)
    after_second = s.read(s.settings_path)
    raise AssertionError("%s: the second start (HOME=%s) ran beside the first.\n"
                         "settings after the first ended:\n%s\nsettings after the second ended:\n%s"
                         % (what, settings_env_home, after_first.decode(errors="replace"),
                            after_second.decode(errors="replace")))


def read_only_home(s):
    """argv that runs Marlix with HOME read-only, as it may be in a sandbox."""
    return ["unshare", "-m", "--propagation", "private", "sh", "-c", READ_ONLY, "sh",
            s.home] + s.argv


def run_unlockable(build_dir, how):
    with e2e.Session(build_dir) as s:
        s.write_home(".openarena/baseoa/q3config.cfg", s.read(FIXTURE))
        if how == "nolock":
            argv, reason = read_only_home(s), "No such file or directory"
        else:
            argv = ["strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=flock",
                    "-e", "inject=flock:error=ENOLCK"] + s.argv
            reason = "No locks available"
        err_path = os.path.join(s.root, "first.err")
        with open(err_path, "wb") as err:
            s.app_proc = subprocess.Popen(argv, cwd=s.work, env=s.env,
                                          stdout=subprocess.DEVNULL, stderr=err)
        main = s.wait_frame("Marlix")
        settings = os.path.join(s.home, ".marlix", "marlix.ini")
        note = ("marlix: %s.lock cannot be locked (%s), so only a Marlix started in the same"
                " network namespace is kept off %s while this one runs.\n"
                % (settings, reason, settings)).encode()
        e2e.poll("the note on standard error", lambda: note in s.read(err_path))
        second = subprocess.Popen(argv if how == "nolock" else s.argv, cwd=s.work, env=s.env,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        out, err = second.communicate(timeout=20)
        assert second.returncode == 0 and out == b"" and err == b"", (second.returncode, err)
        if how == "nolock":
            assert not os.path.exists(os.path.dirname(settings)), "a folder in a read-only HOME"
        else:
            # Ended as Quit ends it, not killed: strace leaves its child running when it is.
            s.add_favorite(main, "^3Three")
            s.key("Marlix", "Escape")
            assert s.app_proc.wait(timeout=15) == 0, s.read(err_path)
            assert b"1=^3Three\n" in s.read(settings), s.read(settings)
        print("%s: %s" % (how, s.read(err_path).decode(errors="replace").strip()))


def run(build_dir, how):
    with e2e.Session(build_dir) as s:
        cfg = s.write_home(".openarena/baseoa/q3config.cfg", s.read(FIXTURE))
        s.write_home(".marlix/marlix.ini", "[General]\nOAConfigFile=%s\n" % cfg)
        s.start()
        main = s.wait_frame("Marlix")
        s.add_favorite(main, "^1One")
        before = s.read(s.settings_path)

        argv, home = second_start(s, how)
        second = subprocess.Popen(argv, cwd=s.work, env=dict(s.env, HOME=home),
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if how == "bind":
            # Reached through its messenger, the first comes forward and the second ends at once.
            try:
                out, err = second.communicate(timeout=20)
            except subprocess.TimeoutExpired:
                fail_beside(s, second, home, how)
            assert second.returncode == 0, (second.returncode, err)
            assert out == b"" and err == b"", (out, err)
        else:
            shown = e2e.poll("a window of the second start", lambda: windows_of(s, second.pid),
                             timeout=30)
            if any("NORMAL" in kind for _, kind in shown):
                fail_beside(s, second, home, how)
            wid = shown[0][0]
            subprocess.run(["xdotool", "windowfocus", "--sync", wid, "key", "Return"], env=s.env,
                           check=True, timeout=30)
            out, err = second.communicate(timeout=20)
            assert second.returncode == 1, (second.returncode, err)
        assert s.read(s.settings_path) == before, "the second start touched the settings"

        s.add_favorite(main, "^2Two")
        s.key("Marlix", "Escape")
        assert s.wait_exit() == 0, s.stderr
        settings = s.read(s.settings_path)
        assert b"[Favorites]\nCount=2\n1=^1One\n2=^2Two\n" in settings, settings
        print("%s: settings after the run:\n%s" % (how, settings.decode(errors="replace")))


def main(build_dir):
    ran = 0
    for how in ("bind", "net", "nolock", "noflock"):
        why = kernel_refuses(how)
        if why:
            print("not run (%s): %s" % (how, why))
            continue
        if how in ("nolock", "noflock"):
            run_unlockable(build_dir, how)
        else:
            run(build_dir, how)
        ran += 1
    if not ran:
        e2e.skip("no namespace could be made")
    print("ok")


if __name__ == "__main__":
    main(sys.argv[1])
