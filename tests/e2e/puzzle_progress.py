#!/usr/bin/env python3
"""A pack-2 puzzle played by the real program, headless, across runs on one fresh data folder.

1. --puzzle 2001: paint part of the heart, Escape (pause), quit: the pack file in the data folder holds
   the painted cells and the seconds, and the puzzle is the ongoing one.
2. --puzzle 2001 again: the saved cells and time come back, unchanged by opening them.
3. --puzzle 2001 a third time: solve it: the pack file marks it completed with its seconds and no
   progress, "Ongoing.plist" is -1 and the thumbnail "puzz2001.png" shows the heart in its colours;
   leaving it shows the menus instead of ending the run.
Then the bad cases: an unknown identifier exits 2 with a message; a data folder that cannot be written
still plays and logs its failed saves; SIGTERM while playing ends cleanly with the board saved.
"""
import argparse
import os
import plistlib
import shutil
import signal
import subprocess
import sys
import time

from e2e_support import check, fresh_folder, read_png, run_logged, summary

PUZZLE = 2001
# The heart's solution, row 0 at the bottom of the screen.
SOLUTION = [
    [0, 0, 0, 2, 0, 0, 0],
    [0, 0, 2, 2, 2, 0, 0],
    [0, 2, 2, 2, 2, 2, 0],
    [2, 3, 2, 2, 2, 2, 2],
    [2, 3, 2, 2, 2, 2, 2],
    [0, 2, 2, 0, 2, 2, 0],
]
# The first-use cards appear a wall-clock second after a puzzle opens, which a headless run does not
# follow frame by frame; they are marked as seen so that the runs stay deterministic.


def run(binary, data, script_text, name, work, expect_code=0, puzzle=PUZZLE):
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write(script_text)
    args = [binary, "--headless", "--seed", "7", "--data-dir", data, "--puzzle", str(puzzle), "--script", script]
    return run_logged(args, name, work, expect_code)


def installed_puzzle(data, identifier=PUZZLE):
    with open(os.path.join(data, "pack_2.plist"), "rb") as f:
        pack = plistlib.load(f)
    for puzzle in pack["puzzles"]:
        if puzzle["puzzleIdentifier"] == identifier:
            return puzzle
    raise AssertionError("puzzle %d is not in the installed pack" % identifier)


def settings(data):
    with open(os.path.join(data, "UserDefault.plist"), "rb") as f:
        return plistlib.load(f)


def colour_of(puzzle, key):
    c = puzzle["CollorMap"][str(key)]
    return (c["r"], c["g"], c["b"])


def near(a, b, tolerance=12):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    work = options.work
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    fresh_folder(data)

    # 1. Paint part of the heart, pause, quit.
    run(options.binary, data, "\n".join([
        "wait 0.5",
        "cell 0 3",
        "stroke 1 2 1 4",
        "wait 3",
        "key escape",
        "frames 3",
        "screenshot %s/first-paused.png" % work,
        "quit",
    ]) + "\n", "first", work)
    first = installed_puzzle(data)
    painted = [row[:] for row in [[0] * 7 for _ in range(6)]]
    painted[0][3] = 2
    painted[1][2:5] = [2, 2, 2]
    check(first["progress_data"] == painted, "first run: saved cells %r" % first["progress_data"])
    seconds = first["progress_time"]
    check(seconds >= 3.0, "first run: saved time %r, expected at least 3 s" % seconds)
    check(first["completed"] is False, "first run: the puzzle is not solved")
    check(settings(data).get("Ongoing.plist") == PUZZLE, "first run: the puzzle is the ongoing one")

    # 2. Open it again: the same cells and time, saved again unchanged by opening.
    run(options.binary, data, "\n".join([
        "frames 1",
        "key escape",
        "frames 10",
        "screenshot %s/second-resumed.png" % work,
        "quit",
    ]) + "\n", "second", work)
    second = installed_puzzle(data)
    check(second["progress_data"] == painted, "second run: cells %r" % second["progress_data"])
    check(second["progress_time"] == seconds, "second run: time %r, expected %r" % (second["progress_time"], seconds))

    # 3. Solve it.
    run(options.binary, data, "\n".join([
        "wait 0.5",
        "stroke 2 1 2 5",
        "color 3",
        "cell 3 1",
        "cell 4 1",
        "color 2",
        "stroke 3 0 3 6",
        "stroke 4 0 4 6",
        "stroke 5 1 5 2",
        "wait 1",
        "stroke 5 4 5 5",
        "wait 3",
        "screenshot %s/third-solved.png" % work,
        # The victory bar's back button (left of three in the middle half, on the banner's edge): leaving
        # the puzzle shows the menus, at the puzzle's pack list.
        "tap 213 100",
        "wait 1",
        "screenshot %s/third-after-back.png" % work,
        "quit",
    ]) + "\n", "third", work)
    check(os.path.isfile(os.path.join(work, "third-solved.png")), "third run: the victory was on screen")
    check(os.path.isfile(os.path.join(work, "third-after-back.png")), "third run: the menus came back after the puzzle")
    third = installed_puzzle(data)
    check(third["completed"] is True, "third run: the puzzle is marked completed")
    check(third["completed_in_seconds"] >= seconds + 1.0,
          "third run: completed in %r s, expected the saved %r s and more" % (third["completed_in_seconds"], seconds))
    check(third["progress_time"] == 0.0, "third run: no time left in progress")
    check(all(v == 0 for row in third["progress_data"] for v in row), "third run: no cells left in progress")
    check(settings(data).get("Ongoing.plist") == -1, "third run: no ongoing puzzle (%r)" % settings(data).get("Ongoing.plist"))
    thumbnail = os.path.join(data, "puzz%d.png" % PUZZLE)
    if check(os.path.isfile(thumbnail), "third run: %s exists" % thumbnail):
        width, height, rows = read_png(thumbnail)
        check(width > 0 and height > 0, "thumbnail has a size")
        pixels = [p for row in rows for p in row if p[3] > 200]
        red = sum(1 for p in pixels if near(p[:3], colour_of(third, 2)))
        pink = sum(1 for p in pixels if near(p[:3], colour_of(third, 3)))
        cells_red = sum(1 for row in SOLUTION for v in row if v == 2)
        cells_pink = sum(1 for row in SOLUTION for v in row if v == 3)
        check(pink > 0 and red > 0, "thumbnail shows both colours of the heart (red %d, pink %d)" % (red, pink))
        if pink > 0:
            ratio = red / pink
            expected = cells_red / cells_pink
            check(abs(ratio - expected) / expected < 0.25,
                  "thumbnail's colours in the heart's proportions: %.1f, expected %.1f" % (ratio, expected))
        # Row 0 is drawn at the bottom: the heart's single bottom cell is red, the top row has a gap.
        opaque_rows = [i for i, row in enumerate(rows) if any(p[3] > 200 and near(p[:3], colour_of(third, 2)) for p in row)]
        if opaque_rows:
            bottom = rows[opaque_rows[-1] - 1]
            top = rows[opaque_rows[0] + 1]
            reds = lambda row: sum(1 for p in row if p[3] > 200 and near(p[:3], colour_of(third, 2)))
            check(reds(bottom) < reds(top), "thumbnail: the heart's tip is at the bottom")

    # 4. Restart from the pause menu of another puzzle: its cells and time are gone, the timer runs again.
    run(options.binary, data, "\n".join([
        "wait 0.5",
        "cell 0 3",
        "cell 1 3",
        "wait 2",
        "key escape",
        "frames 3",
        "tap 533 192",  # the pause menu's restart button, last of the option row
        "frames 5",
        "tap 180 410",  # the dialog's "OK"
        "frames 5",
        "wait 1.5",
        "key escape",
        "quit",
    ]) + "\n", "restart", work, puzzle=2002)
    restarted = installed_puzzle(data, 2002)
    check(all(v == 0 for row in restarted["progress_data"] for v in row), "restart: the board is empty")
    check(restarted["progress_time"] == 1.0, "restart: the time ran again from 0 (%r)" % restarted["progress_time"])
    check(settings(data).get("Ongoing.plist") == 2002, "restart: the puzzle is the ongoing one")

    # An unknown identifier: exit 2 with a clear message, the data left alone.
    unknown = subprocess.run([options.binary, "--headless", "--data-dir", data, "--puzzle", "999999", "--frames", "5",
                              "--screenshot", os.path.join(work, "unknown.png")],
                             capture_output=True, text=True, timeout=120)
    check(unknown.returncode == 2, "unknown puzzle: exit code %d, expected 2" % unknown.returncode)
    check("999999" in unknown.stderr, "unknown puzzle: stderr names it: %r" % unknown.stderr)
    check(installed_puzzle(data)["completed"] is True, "unknown puzzle: the data stays as it was")

    # A data folder that cannot be written (its parent is a file): the puzzle still plays, saves fail
    # and are logged, nothing crashes.
    blocker = os.path.join(work, "not-a-folder")
    with open(blocker, "w") as f:
        f.write("a file where a folder should be\n")
    unwritable = os.path.join(blocker, "data")
    result = run(options.binary, unwritable, "\n".join([
        "wait 0.5",
        "cell 0 3",
        "key escape",
        "frames 3",
        "screenshot %s/unwritable.png" % work,
        "quit",
    ]) + "\n", "unwritable", work)
    check(os.path.isfile(os.path.join(work, "unwritable.png")), "unwritable folder: the puzzle was on screen")
    # No file can show what happened here: the log and the notice on the standard error tell it.
    check(os.path.join(unwritable, "pack_2.plist") in result.stdout,
          "unwritable folder: the shipped puzzle's pack was saved, and the failure is logged with its file")
    notices = [line for line in result.stderr.splitlines() if "progress can't be saved" in line]
    check(len(notices) == 1 and "Not a directory" in notices[0],
          "unwritable folder: one notice gives the reason: %r" % notices)

    # A folder the program may not write to (only where permissions hold: not for root).
    if os.geteuid() != 0:
        locked = os.path.join(work, "locked")
        shutil.copytree(data, locked)
        os.chmod(locked, 0o555)
        try:
            with open(os.path.join(locked, "pack_2.plist"), "rb") as f:
                before = f.read()
            result = run(options.binary, locked, "wait 0.5\ncell 0 3\nkey escape\nframes 3\nquit\n", "locked", work)
            with open(os.path.join(locked, "pack_2.plist"), "rb") as f:
                check(f.read() == before, "read-only folder: the saved pack is left as it was")
            check("progress can't be saved" in result.stderr, "read-only folder: the failed saves are told")
        finally:
            os.chmod(locked, 0o755)

    # A pack file damaged on disk: kept aside as ".damaged", the puzzle still plays from the shipped copy,
    # and its save keeps every shipped puzzle of the pack.
    damaged = os.path.join(work, "damaged")
    shutil.copytree(data, damaged)
    with open(os.path.join(damaged, "pack_2.plist"), "w") as f:
        f.write("<?xml version=\"1.0\"?><plist><dict><key>puzzles</key")
    run(options.binary, damaged, "wait 0.5\ncell 0 3\nkey escape\nframes 3\nscreenshot %s/damaged.png\nquit\n" % work,
        "damaged", work)
    check(os.path.isfile(os.path.join(damaged, "pack_2.plist.damaged")), "damaged pack: a copy is kept")
    check(os.path.isfile(os.path.join(work, "damaged.png")), "damaged pack: the puzzle was on screen")
    with open(os.path.join(os.path.dirname(os.path.abspath(options.binary)), "Resources", "pack_2.plist"), "rb") as f:
        shipped_ids = sorted(p["puzzleIdentifier"] for p in plistlib.load(f)["puzzles"])
    with open(os.path.join(damaged, "pack_2.plist"), "rb") as f:
        saved_ids = sorted(p["puzzleIdentifier"] for p in plistlib.load(f)["puzzles"])
    check(saved_ids == shipped_ids, "damaged pack: the saved pack keeps every shipped puzzle: %r" % saved_ids)
    check(installed_puzzle(damaged)["progress_data"][0][3] == 2, "damaged pack: the painted cell was saved")

    # SIGTERM while playing: a clean end, with the board saved.
    term = os.path.join(work, "term")
    fresh_folder(term)
    script = os.path.join(work, "term.script")
    with open(script, "w") as f:
        f.write("wait 0.5\ncell 0 3\ncell 1 3\nwait 100000\n")
    process = subprocess.Popen([options.binary, "--headless", "--data-dir", term, "--puzzle", str(PUZZLE),
                                "--script", script], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    deadline = time.time() + 60
    # Opening the puzzle saves it as the ongoing one; the taps follow in the next frames.
    while time.time() < deadline and settings(term).get("Ongoing.plist") != PUZZLE:
        time.sleep(0.2)
    time.sleep(1.0)
    process.send_signal(signal.SIGTERM)
    try:
        output, _ = process.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        process.kill()
        output, _ = process.communicate()
        check(False, "SIGTERM: the program did not end")
    with open(os.path.join(work, "term.log"), "w") as f:
        f.write(output)
    check(process.returncode == 0, "SIGTERM: exit code %r, expected 0" % process.returncode)
    saved = installed_puzzle(term)["progress_data"]
    check(saved[0][3] == 2 and saved[1][3] == 2, "SIGTERM: the painted cells were saved: %r" % saved[:2])

    return summary("all end-to-end checks passed")


if __name__ == "__main__":
    sys.exit(main())
