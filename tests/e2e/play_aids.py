#!/usr/bin/env python3
"""The play aids in the real program, headless, on the Heart puzzle of the second pack.

1. With both aids switched off (as they start) a wrong cell carries no mistake badge.
2. With "Check mistakes" and "Redo button" on: a wrong cell carries the badge, Ctrl+Z takes it back,
   Ctrl+Y and Ctrl+Shift+Z bring moves back, and so does the redo button beside undo; the saved cells
   show each redo.
3. Solved with mistakes checked, the victory shows a line of text above its buttons that an unchecked
   victory does not have.
"""
import os
import plistlib
import sys

from e2e_support import CARDS_SEEN, check, driver_options, fresh, read_png, run_logged, summary

IDENTIFIER = 2001
MISTAKE = (210, 24, 24)
# The bottom bar's buttons in design points (y up): undo, then redo when shown.
SIDE = (576 - 50) / 6.0
REDO = (32 + SIDE + 10 + SIDE / 2, 640 * 0.22 / 2)
# The victory's times pill, and the part of the screen (x from, x to, y down) it is looked for in.
PILL = (52, 56, 64)
VICTORY_MIDDLE = (160, 480, 500, 900)
# How high above the pill (or, without one, above the buttons at y 812) the mistakes line stands.
LINE_HEIGHT = 60


def data_folder(work, name, aids):
    path = os.path.join(work, name)
    fresh(path)
    # Off means absent: the aids start off.
    settings = dict(CARDS_SEEN, UserDefaultsCheckMistakesKey=True, UserDefaultsRedoButtonKey=True) if aids else CARDS_SEEN
    with open(os.path.join(path, "UserDefault.plist"), "wb") as f:
        plistlib.dump(settings, f, fmt=plistlib.FMT_XML)
    return path


def run(binary, data, lines, name, work):
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    run_logged([binary, "--headless", "--seed", "7", "--data-dir", data, "--puzzle", str(IDENTIFIER),
                "--script", script], name, work)


def saved(data):
    with open(os.path.join(data, "pack_2.plist"), "rb") as f:
        return next(p for p in plistlib.load(f)["puzzles"] if p["puzzleIdentifier"] == IDENTIFIER)


def near(p, colour, tolerance=30):
    return all(abs(a - b) <= tolerance for a, b in zip(p[:3], colour))


def badge_pixels(path):
    _, _, rows = read_png(path)
    return sum(1 for row in rows for p in row if near(p, MISTAKE))


def dark_pixels_above_pill(path):
    """The dark (text) pixels of the band above the victory's times pill, the buttons' top without one."""
    _, _, rows = read_png(path)
    x0, x1, y0, y1 = VICTORY_MIDDLE
    pill = [y for y in range(y0, y1) if sum(1 for x in range(x0, x1) if near(rows[y][x], PILL, 20)) > 50]
    top = min(pill) if pill else 812
    return sum(1 for y in range(top - LINE_HEIGHT, top) for x in range(x0, x1) if max(rows[y][x][:3]) < 120)


def solve(solution):
    lines = []
    for value in sorted({v for row in solution for v in row if v > 1}):
        lines.append("color %d" % value)
        lines += ["cell %d %d" % (r, c) for r, row in enumerate(solution) for c, v in enumerate(row) if v == value]
    return lines


def main():
    options = driver_options()
    work = options.work
    shot = lambda name: os.path.join(work, name + ".png")

    resources = os.path.join(os.path.dirname(os.path.abspath(options.binary)), "Resources")
    with open(os.path.join(resources, "pack_2.plist"), "rb") as f:
        puzzle = next(p for p in plistlib.load(f)["puzzles"] if p["puzzleIdentifier"] == IDENTIFIER)
    solution = puzzle["data"]
    colour = min(v for row in solution for v in row if v > 1)
    blanks = [(r, c) for r, row in enumerate(solution) for c, v in enumerate(row) if v == 0]
    check(len(blanks) >= 2, "the Heart has at least two empty cells")
    (r1, c1), (r2, c2) = blanks[0], blanks[1]

    # 1. Off unless switched on.
    plain = data_folder(work, "plain", False)
    run(options.binary, plain, ["wait 0.5", "color %d" % colour, "cell %d %d" % (r1, c1), "wait 0.3",
                                "screenshot " + shot("plain-wrong"), "wait 0.3", "quit"], "plain", work)
    check(saved(plain)["progress_data"][r1][c1] == colour, "plain: the wrong cell was painted")
    check(badge_pixels(shot("plain-wrong")) == 0, "plain: no mistake badge while the aid is off")

    # 2. Badges, undo and the three ways to redo.
    aids = data_folder(work, "aids", True)
    run(options.binary, aids, [
        "wait 0.5", "color %d" % colour, "cell %d %d" % (r1, c1), "cell %d %d" % (r2, c2), "wait 0.3",
        "screenshot " + shot("aids-wrong"), "wait 0.3",
        "key ctrl+z", "key ctrl+z", "wait 0.3", "screenshot " + shot("aids-undone"), "wait 0.3",
        "key ctrl+y", "wait 0.3", "screenshot " + shot("aids-redone"), "wait 0.3",
        "key ctrl+shift+z", "key ctrl+z", "key ctrl+z", "tap %.1f %.1f" % REDO, "wait 0.3", "quit"], "aids", work)
    wrong, undone, redone = (badge_pixels(shot(n)) for n in ("aids-wrong", "aids-undone", "aids-redone"))
    check(wrong > 40, "aids: the two wrong cells carry badges (%d badge pixels)" % wrong)
    check(undone == 0, "aids: undoing both takes the badges away (%d badge pixels)" % undone)
    check(0 < redone < wrong, "aids: Ctrl+Y brings one back (%d of %d badge pixels)" % (redone, wrong))
    cells = saved(aids)["progress_data"]
    check(cells[r1][c1] == colour and cells[r2][c2] == 0,
          "aids: after Ctrl+Shift+Z, two undos and the redo button the first wrong cell is back, alone")

    # 3. The mistakes line of the victory.
    for name, on in (("victory-plain", False), ("victory-aids", True)):
        data = data_folder(work, name, on)
        run(options.binary, data, ["wait 0.5", "color %d" % colour, "cell %d %d" % (r1, c1),
                                   "cell %d %d" % (r1, c1)] + solve(solution) +
            ["wait 3", "screenshot " + shot(name), "wait 0.3", "quit"], name, work)
        check(saved(data)["completed"] is True, "%s: the puzzle is solved" % name)
    text = dark_pixels_above_pill(shot("victory-aids"))
    none = dark_pixels_above_pill(shot("victory-plain"))
    check(text > 150 and none < 20, "victory: the mistakes line shows only when checked (%d against %d dark "
                                    "pixels above the buttons)" % (text, none))
    return summary("play aids: all checks passed")


if __name__ == "__main__":
    sys.exit(main())
