#!/usr/bin/env python3
"""A save that fails is never silent, and a solve keeps the puzzle's best time across runs.

1. For each data-folder fault (read-only, full, a file in its place, mode 000) a run paints a cell of
   puzzle 2001 and pauses, which saves. It exits 0 (the game plays on), writes one line per kind of
   failure on the standard error, shows the notice strip at the top of its screenshot and leaves every
   file already saved as it was. As the superuser (who writes whatever the modes say) the read-only and
   full folders are tmpfs mounts and the mode-000 run is made as "nobody"; where nothing can be mounted
   (or setpriv is missing), those faults are skipped and said so.
2. Puzzle 2001 solved in two runs: the first solve's time is kept as "best_time" in the pack file, and a
   slower second solve keeps it.

  save_failures.py --binary build/default/tavlin --work /tmp/save_failures
"""
import argparse
import os
import plistlib
import shutil
import subprocess
import sys

from e2e_support import CARDS_SEEN, check, fresh, fresh_folder, read_png, run_logged, summary

PUZZLE = 2001
NOTICE = "progress can't be saved"


def heart(resources):
    with open(os.path.join(resources, "pack_2.plist"), "rb") as f:
        pack = plistlib.load(f)
    return next(p for p in pack["puzzles"] if p["puzzleIdentifier"] == PUZZLE)


def solving_script(puzzle, wait_first):
    """Paints the solution colour by colour, after `wait_first` seconds, and waits for the victory."""
    lines = ["frames 40", "wait %g" % wait_first]
    by_value = {}
    for r, row in enumerate(puzzle["data"]):
        for c, value in enumerate(row):
            if value >= 2:
                by_value.setdefault(value, []).append((r, c))
    for value, cells in sorted(by_value.items()):
        lines.append("color %d" % value)
        lines += ["cell %d %d" % cell for cell in cells]
    lines += ["wait 3", "quit"]
    return "\n".join(lines) + "\n"


def saved_puzzle(data):
    with open(os.path.join(data, "pack_2.plist"), "rb") as f:
        pack = plistlib.load(f)
    return next(p for p in pack["puzzles"] if p["puzzleIdentifier"] == PUZZLE)


def contents(folder):
    """The saved files of a data folder (the game's log, which every run appends to, left out)."""
    if not os.path.isdir(folder):
        return {}
    result = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not name.startswith("tavlin.log"):
            with open(path, "rb") as f:
                result[name] = f.read()
    return result


def mount(kind, path, size="8m"):
    return subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s" % size, kind, path],
                          capture_output=True).returncode == 0


def unmount_below(folder):
    """Unmounts what an interrupted earlier run left mounted below `folder`."""
    if not os.path.exists("/proc/mounts"):
        return
    with open("/proc/mounts") as f:
        points = [line.split()[1] for line in f]
    for point in points:
        if point.startswith(os.path.abspath(folder) + os.sep):
            subprocess.run(["umount", point])


def install(options, data):
    """A first, healthy run installs the packs and the settings (every card seen)."""
    with open(os.path.join(data, "UserDefault.plist"), "wb") as f:
        plistlib.dump(CARDS_SEEN, f, fmt=plistlib.FMT_XML)
    run_logged([options.binary, "--headless", "--data-dir", data, "--frames", "20", "--screenshot",
                os.path.join(options.work, "install.png")], "install", options.work)


def fill(folder):
    """Writes a file until the file system is full."""
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while os.write(fd, b"\0" * 4096) > 0:
            pass
    except OSError:
        pass
    finally:
        os.close(fd)


def notice_shown(png):
    width, height, rows = read_png(png)
    r, g, b, _ = rows[max(1, height // 200)][width // 2]
    return r > 110 and g < 80 and b < 80


def fault_runs(options):
    root = os.geteuid() == 0

    def read_only(data):
        if root:
            if not mount("tavlin-ro", data):
                return False
            install(options, data)
            return subprocess.run(["mount", "-o", "remount,ro", data]).returncode == 0
        install(options, data)
        os.chmod(data, 0o555)
        return True

    def full(data):
        if not root or not mount("tavlin-full", data, "8m"):
            return False
        install(options, data)
        fill(data)
        return True

    def a_file(data):
        os.rmdir(data)
        with open(data, "w") as f:
            f.write("not a folder\n")
        return True

    # The superuser writes whatever the modes say: as the superuser, the mode-000 run is made as "nobody".
    as_nobody = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] if root else []

    def nobody_reaches_the_build():
        """Whether "nobody" may run the program and use the work folder (not so in a private temporary
        folder, such as mktemp's)."""
        probe = subprocess.run(as_nobody + ["sh", "-c", 'test -x "$0" && test -w "$1" && test -x "$1"',
                                            options.binary, os.path.join(options.work, "shots")],
                               capture_output=True)
        return probe.returncode == 0

    def mode_000(data):
        if root and (shutil.which("setpriv") is None or not nobody_reaches_the_build()):
            return False
        install(options, data)
        os.chmod(data, 0)
        return True

    shots = os.path.join(options.work, "shots")
    os.makedirs(shots, exist_ok=True)
    os.chmod(shots, 0o777)
    faults = [("read-only", read_only), ("full", full), ("a file", a_file), ("mode 000", mode_000)]
    for name, make in faults:
        data = os.path.join(options.work, name.replace(" ", "-"))
        fresh(data)
        try:
            if not make(data):
                print("skipped: %s (%s)" % (name, "no setpriv, or the build tree is out of another user's reach"
                                                  if name == "mode 000" else "no tmpfs could be mounted"))
                continue
            before = contents(data) if os.path.isdir(data) and os.access(data, os.R_OK) else {}
            prefix = as_nobody if name == "mode 000" else []
            shot = os.path.join(shots, name.replace(" ", "-") + ".png")
            # A cell painted, then a pause (which saves) and back to the board.
            script = os.path.join(options.work, name.replace(" ", "-") + ".script")
            with open(script, "w") as f:
                f.write("frames 40\ncell 0 0\nkey escape\nframes 10\nkey escape\nframes 30\nscreenshot %s\n"
                        "quit\n" % shot)
            result = run_logged(prefix + [options.binary, "--headless", "--data-dir", data, "--puzzle", str(PUZZLE),
                                 "--script", script], name.replace(" ", "-"), options.work)
            lines = [line for line in result.stderr.splitlines() if NOTICE in line]
            check(len(lines) == 1, "%s: one line on the standard error, not %r" % (name, lines))
            check(os.path.exists(shot) and notice_shown(shot), "%s: the notice strip is on screen" % name)
            if before:
                check(contents(data) == before, "%s: every saved file is left as it was" % name)
        finally:
            unmount_below(options.work)
            if os.path.isdir(data):
                os.chmod(data, 0o755)


def best_time_runs(options):
    data = os.path.join(options.work, "best")
    fresh_folder(data)
    puzzle = heart(options.resources)
    times = []
    for run, wait in ((1, 0), (2, 3)):
        script = os.path.join(options.work, "solve%d.script" % run)
        with open(script, "w") as f:
            f.write(solving_script(puzzle, wait))
        run_logged([options.binary, "--headless", "--data-dir", data, "--puzzle", str(PUZZLE), "--script",
                    script], "solve%d" % run, options.work)
        saved = saved_puzzle(data)
        check(saved.get("completed") is True, "solve %d: the puzzle is saved as solved" % run)
        times.append((saved.get("completed_in_seconds"), saved.get("best_time")))
    (first, best1), (second, best2) = times
    check(best1 is not None and best1 == first, "the first solve is the best time: %r" % (times,))
    check(second is not None and first is not None and second > first, "the second solve is slower: %r" %
          (times,))
    check(best2 == best1, "a slower solve keeps the best time: %r" % (times,))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    options.resources = os.path.join(os.path.dirname(os.path.abspath(options.binary)), "Resources")
    unmount_below(options.work)
    fresh(options.work)
    fault_runs(options)
    best_time_runs(options)
    return summary("every failed save was told; the best time was kept")


if __name__ == "__main__":
    sys.exit(main())
