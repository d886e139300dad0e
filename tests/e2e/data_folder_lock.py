#!/usr/bin/env python3
"""One game per data folder, and start-up tidies what killed saves left.

1. A first run plays puzzle 2001 and keeps going. A second run on the same folder exits 3 at once, says
   why on the standard error, and changes nothing in the folder (same names, sizes and times).
2. Once the first run has ended, a run on the folder removes the temporary files of interrupted saves
   (".NAME.PID.N.tmp") and nothing else.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time

from e2e_support import check, failures


def snapshot(folder):
    """Every file of the data folder but the log, which the first run goes on writing. A save in flight
    may rename its temporary file away between the listing and the look at it: it is then left out, and
    the next snapshot differs, so the folder is not yet steady."""
    result = {}
    for name in os.listdir(folder):
        if name.startswith("tavlin.log"):
            continue
        try:
            info = os.lstat(os.path.join(folder, name))
        except FileNotFoundError:
            continue
        result[name] = (info.st_size, info.st_mtime_ns, info.st_mode)
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    shutil.rmtree(options.work, ignore_errors=True)
    data = os.path.join(options.work, "data")
    os.makedirs(data)
    script = os.path.join(options.work, "long.script")
    with open(script, "w") as f:
        f.write("wait 0.5\ncell 0 3\nwait 100000\n")

    first = subprocess.Popen([options.binary, "--headless", "--data-dir", data, "--puzzle", "2001",
                              "--script", script], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 60
    while time.time() < deadline and not os.path.exists(os.path.join(data, "pack_2.plist")):
        time.sleep(0.1)
    # The first run saves its move and settings in its own time (slowly under the sanitizers): the
    # folder must stand still for a while before the second run is judged by it.
    before = snapshot(data)
    steady_since = time.time()
    while time.time() < deadline and time.time() - steady_since < 1.5:
        time.sleep(0.25)
        now = snapshot(data)
        if now != before:
            before = now
            steady_since = time.time()
    check(first.poll() is None, "the first run is still playing")
    second = subprocess.run([options.binary, "--headless", "--data-dir", data, "--puzzle", "2001", "--frames",
                             "5", "--screenshot", os.path.join(options.work, "second.png")],
                            capture_output=True, text=True, timeout=60)
    check(second.returncode == 3, "the second run exits 3, not %d" % second.returncode)
    check("Tavlin is already running on this data folder" in second.stderr,
          "the second run says why on the standard error: %r" % second.stderr)
    check(snapshot(data) == before, "the second run changed nothing in the data folder")
    first.terminate()
    first.wait(timeout=60)

    leftovers = [".pack_2.plist.4000001.0.tmp", ".LevelPacks.plist.4000001.3.tmp", ".UserDefault.plist.17.9.tmp"]
    kept = ["notes.tmp", ".pack_2.plist.backup"]
    for name in leftovers + kept:
        with open(os.path.join(data, name), "w") as f:
            f.write("partial")
    third = subprocess.run([options.binary, "--headless", "--data-dir", data, "--frames", "3", "--screenshot",
                            os.path.join(options.work, "third.png")], capture_output=True, text=True, timeout=60)
    check(third.returncode == 0, "the run after exits 0, not %d" % third.returncode)
    names = set(os.listdir(data))
    for name in leftovers:
        check(name not in names, "%s is removed at start-up" % name)
    for name in kept:
        check(name in names, "%s is not a temporary file of a save and stays" % name)

    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("data folder lock: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
