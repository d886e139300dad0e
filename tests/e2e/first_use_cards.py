#!/usr/bin/env python3
"""First-use cards in the real program: each closes by tap, Space, Enter or Escape, Escape closes the card
and not the game, and the action that brought the card is not lost.

For each way of closing: on a fresh data folder (no card seen yet), puzzle 2001 is opened, the cross is
chosen in the picker (the crossing-out card comes), the card is closed, a cell is tapped; then H asks for
a hint (the hints card comes), the card is closed the same way, a cell is tapped; Escape then pauses,
which saves. The saved progress holds the cross and the hint's row and column and one hint is spent: had
the Escape that closed a card paused the game instead, those taps would not have reached the board.

  first_use_cards.py --binary build/default/tavlin --work /tmp/first_use_cards
"""
import argparse
import os
import plistlib
import sys

from e2e_support import check, fresh, run_logged, summary

PUZZLE = 2001
CLOSERS = {"tap": "tap 320 480", "space": "key space", "enter": "key enter", "escape": "key escape"}
CROSSED = (0, 0)  # empty in the picture
HINTED = (3, 3)


def saved(data):
    with open(os.path.join(data, "pack_2.plist"), "rb") as f:
        pack = plistlib.load(f)
    puzzle = next(p for p in pack["puzzles"] if p["puzzleIdentifier"] == PUZZLE)
    with open(os.path.join(data, "UserDefault.plist"), "rb") as f:
        settings = plistlib.load(f)
    return puzzle, settings


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    fresh(options.work)
    for name, close in CLOSERS.items():
        data = fresh(os.path.join(options.work, name))
        script = os.path.join(options.work, name + ".script")
        with open(script, "w") as f:
            f.write("\n".join([
                "frames 40", "color 1", "wait 0.6", close, "wait 0.6", "cell %d %d" % CROSSED, "frames 5",
                "key h", "wait 0.6", close, "wait 0.6", "cell %d %d" % HINTED, "wait 1",
                "key escape", "wait 0.6", "screenshot %s" % os.path.join(options.work, name + ".png"), "quit",
            ]) + "\n")
        # The several-colours card is due a second after the load; it is seen, so that it stays away.
        with open(os.path.join(data, "UserDefault.plist"), "wb") as f:
            plistlib.dump({"UserDefaultsTutorialMultiColor": True, "UserDefaultsTutorialZoom": True}, f,
                          fmt=plistlib.FMT_XML)
        run_logged([options.binary, "--headless", "--data-dir", data, "--puzzle", str(PUZZLE), "--script",
                    script], name, options.work)
        puzzle, settings = saved(data)
        progress = puzzle["progress_data"]
        check(progress[CROSSED[0]][CROSSED[1]] == 1, "%s: the cross chosen before the card is painted" % name)
        row = progress[HINTED[0]]
        column = [line[HINTED[1]] for line in progress]
        check(all(v != 0 for v in row) and all(v != 0 for v in column),
              "%s: the hint asked for before the card reveals its row and column: %r" % (name, progress))
        check(settings.get("UserDefaultsHintCountKey") == 9, "%s: one hint is spent: %r" %
              (name, settings.get("UserDefaultsHintCountKey")))
        check(settings.get("UserDefaultsTutorialX") is True and settings.get("UserDefaultsTutorialHint") is True,
              "%s: both cards are marked seen" % name)
    return summary("every card closed as asked and kept what brought it")


if __name__ == "__main__":
    sys.exit(main())
