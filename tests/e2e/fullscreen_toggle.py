#!/usr/bin/env python3
"""F11 twice on an X display without a window manager (a private Xvfb), in a real window.

Nothing but the game sizes its window there: the first F11 must make the window cover the screen (a
window left at its old size shows a corner of a screen-sized picture), the second must give it its
own size and place back. The window's geometry is read with xwininfo while the game runs. Without Xvfb
or xwininfo the run is skipped (exit code 77).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time

from e2e_support import check, fresh_folder, summary

SKIPPED = 77
SCREEN = (1600, 1000)
WINDOW = (640, 960)


def start_xvfb():
    """A private display on a free number, with the X server's process."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
                               "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    return server, ":" + number


def window_geometry(display):
    """(width, height, x, y) of the game's window, or None while there is none."""
    result = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True,
                            env=dict(os.environ, DISPLAY=display), timeout=10)
    for line in result.stdout.splitlines():
        if '"Tavlin"' in line:
            found = re.search(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", line)
            if found:
                return tuple(int(v) for v in found.groups())
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    if shutil.which("Xvfb") is None or shutil.which("xwininfo") is None:
        print("skipped: Xvfb and xwininfo are needed")
        return SKIPPED
    work = options.work
    data = os.path.join(work, "data")
    fresh_folder(data)
    script = os.path.join(work, "f11.script")
    # Long enough for the size events to arrive and for the geometry to be read.
    with open(script, "w") as f:
        f.write("wait 2\nkey F11\nwait 4\nkey F11\nwait 4\nquit\n")
    server, display = start_xvfb()
    try:
        game = subprocess.Popen([options.binary, "--software", "--window", "%dx%d" % WINDOW, "--data-dir", data,
                                 "--puzzle", "2001", "--script", script], env=dict(os.environ, DISPLAY=display),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        seen = []
        deadline = time.time() + 120
        while game.poll() is None and time.time() < deadline:
            geometry = window_geometry(display)
            if geometry and (not seen or seen[-1] != geometry):
                seen.append(geometry)
            time.sleep(0.05)
        if game.poll() is None:
            game.kill()
            check(False, "the game did not quit")
        game.wait()
    finally:
        server.terminate()
        server.wait()
    sizes = [(w, h) for w, h, _, _ in seen]
    print("window geometries seen:", seen)
    check(sizes and sizes[0] == WINDOW, "the window opens at %dx%d: %s" % (WINDOW + (seen,)))
    check(SCREEN in sizes, "the first F11 makes the window cover the %dx%d screen: %s" % (SCREEN + (seen,)))
    if SCREEN in sizes:
        after = sizes[sizes.index(SCREEN):]
        check(WINDOW in after, "the second F11 gives the window its %dx%d back: %s" % (WINDOW + (seen,)))
        check(seen[-1] == seen[0], "the window is back where it was: %s" % (seen,))
    return summary("F11 covers the screen and the second F11 restores the window")


if __name__ == "__main__":
    sys.exit(main())
