#!/usr/bin/python3
"""Mod Select's opening with an accessibility client listening, as under a screen reader.

Starts a private X server, session bus, accessibility bus and registry (the end-to-end tests'
desktop), a client that listens on the bus for the events a screen reader follows, and then
build/bench/ui_modselect_bench with the toolkit's accessibility layer and its bridge to the bus
loaded. Its counters: accessible=1 says the layer was loaded; open_ms is the time from the showing
until the window is drawn, longest_turn_ms the longest the main loop did not turn.

Usage, from the repository root: bench/modselect_accessible.py [build folder] [bench arguments]
(default: build, --benchmark_filter=OpenModSelect/10000/).
"""
import os
import subprocess
import sys
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
import e2e  # noqa: E402

# What Orca asks the registry for, in short: every object event, focus and window events.
LISTENER = """
import pyatspi, sys
def heard(event):
    heard.count += 1
heard.count = 0
pyatspi.Registry.registerEventListener(heard, "object:", "focus:", "window:", "document:")
print("listening", flush=True)
pyatspi.Registry.start()
"""


def main():
    args = sys.argv[1:]
    build = args.pop(0) if args and not args[0].startswith("-") else "build"
    bench = os.path.join(REPO, build, "bench", "ui_modselect_bench")
    if not os.access(bench, os.X_OK):
        sys.exit(bench + " is not built")
    if not args:
        args = ["--benchmark_filter=OpenModSelect/10000/"]
    desktop = e2e._Desktop()
    env = dict(os.environ, DISPLAY=desktop.display, DBUS_SESSION_BUS_ADDRESS=desktop.bus,
               XDG_RUNTIME_DIR=desktop.runtime_dir)
    env.pop("XAUTHORITY", None)
    listener = desktop._spawn([sys.executable, "-c", LISTENER], env=env, stdout=subprocess.PIPE,
                              text=True)
    if listener.stdout.readline().strip() != "listening":
        sys.exit("the listening client did not start")
    time.sleep(0.5)  # the registry tells the bridges of the new listener
    env.update(GTK_MODULES="gail:atk-bridge", NO_AT_BRIDGE="0")
    status = subprocess.run([bench] + args, cwd=REPO, env=env).returncode
    desktop.stop()
    sys.exit(status)


if __name__ == "__main__":
    main()
