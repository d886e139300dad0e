#!/usr/bin/env python3
"""The puzzle creator, the importers and playing puzzle files, run headless on fresh data folders.

1. --creator: a 4 x 4 corner is painted, Generate finds it unique, the dialog takes title, author and
   pack 42, and the new pack file holds the picture; the next run plays it as --puzzle 42001. A diagonal gets
   the "several solutions" verdict with its cells marked, and nothing is saved.
2. --open: a webpbn XML file and a .non file are played, progress is saved into the "Opened puzzles"
   pack (99), the same file opened again resumes that progress instead of adding a copy, and the pack
   stays listed after a shipped update.
3. --import: a JSON file of the data folder is screened with Next, Reject and Generate into packs 10 and 11.
4. --json-importer: a typed width and cell string are shown on the board and printed.
5. Hostile files for --open (huge sizes, truncated, wrong types, not unique, wider than the board's 100)
   exit 2 with a message and leave the data folder byte for byte as it was.
6. tavlin-tools render: the flag's clue tiles and solved cells stand in their colours where the printed
   layout says.
"""
import argparse
import hashlib
import re
import os
import plistlib
import shutil
import sys

from e2e_support import check, failures, fresh_folder, read_png, run_logged

# Design points (y up) of the creator's panel in a 640 x 960 window.
COLUMN_SLIDER_Y = 915
ROW_SLIDER_Y = 860
SLIDER_LEFT = 160
SLIDER_WIDTH = 320
GENERATE = (320, 800)


def run(binary, data, args, script_lines, name, work, expect_code=0):
    script = os.path.join(work, name + ".script")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    command = [binary, "--headless", "--seed", "7", "--data-dir", data] + args + ["--script", script]
    return run_logged(command, name, work, expect_code)


def load(data, name):
    with open(os.path.join(data, name), "rb") as f:
        return plistlib.load(f)


def slider_x(side):
    """The x of a slider percent that stands for `side` cells (max(1, percent * 30 / 100))."""
    percent = (side * 100 + 29) // 30 + 1
    return SLIDER_LEFT + SLIDER_WIDTH * percent / 100.0


def size_board(columns, rows):
    return [
        "wait 1",
        "drag %d %d %.1f %d 0.3" % (SLIDER_LEFT, COLUMN_SLIDER_Y, slider_x(columns), COLUMN_SLIDER_Y),
        "wait 0.5",
        "drag %d %d %.1f %d 0.3" % (SLIDER_LEFT, ROW_SLIDER_Y, slider_x(rows), ROW_SLIDER_Y),
        "wait 0.5",
    ]


def folder_digest(path):
    """Every file of the data folder but the game's own log, which each run adds to."""
    digest = {}
    for root, _, files in os.walk(path):
        for name in files:
            if name.startswith("tavlin.log"):
                continue
            full = os.path.join(root, name)
            with open(full, "rb") as f:
                digest[os.path.relpath(full, path)] = hashlib.sha256(f.read()).hexdigest()
    return digest


def ongoing(data):
    """The identifier of the puzzle in progress, as the settings in the data folder hold it (-1: none)."""
    return load(data, "UserDefault.plist").get("Ongoing.plist", -1)


def forget_ongoing(data):
    """Clears the puzzle in progress, so that a run's own choice shows in the settings afterwards."""
    settings = load(data, "UserDefault.plist")
    settings.pop("Ongoing.plist", None)
    with open(os.path.join(data, "UserDefault.plist"), "wb") as f:
        plistlib.dump(settings, f, fmt=plistlib.FMT_XML)


def puzzle_in(pack, identifier):
    for puzzle in pack["puzzles"]:
        if puzzle["puzzleIdentifier"] == identifier:
            return puzzle
    return None


def creator_runs(binary, work):
    data = os.path.join(work, "creator-data")
    fresh_folder(data)
    # A diagonal has two solutions: the verdict says so, marks the cells, and no dialog opens.
    result = run(binary, data, ["--creator"], size_board(2, 2) + [
        "color 6",
        "cell 0 0",
        "cell 1 1",
        "tap %d %d" % GENERATE,
        "frames 5",
        "screenshot %s/creator-several.png" % work,
        "quit",
    ], "creator-several", work)
    check(re.search(r"\b4 cells\b", result.stdout) is not None, "creator: the diagonal's verdict counts 4 cells")
    check("UNSOLVABLE" in result.stdout, "creator: UNSOLVABLE is printed for a picture that is not unique")
    check(not os.path.exists(os.path.join(data, "pack_42.plist")), "creator: nothing is saved for a diagonal")

    # A corner: row 0 and column 0 filled, unique; saved into a new pack 3.
    result = run(binary, data, ["--creator"], size_board(4, 4) + [
        "color 6",
        "stroke 0 0 0 3",
        "stroke 1 0 3 0",
        "tap %d %d" % GENERATE,
        "frames 5",
        "screenshot %s/creator-unique.png" % work,
        "type Corner",
        "return",
        "frames 3",
        "type Tester",
        "return",
        "frames 3",
        "screenshot %s/creator-pack-question.png" % work,
        "type 42",
        "return",
        "wait 2",
        "quit",
    ], "creator-unique", work)
    # Only a unique picture opens the dialog that names and saves it: the saved pack shows the verdict.
    index = load(data, "LevelPacks.plist")
    check(index.get("42") == "pack_42.plist", "creator: pack 42 is listed in the index")
    pack = load(data, "pack_42.plist")
    corner = puzzle_in(pack, 42001)
    if check(corner is not None, "creator: puzzle 42001 is in pack 42"):
        check(corner["name"] == "Corner" and corner["created_by"] == "Tester", "creator: title and author")
        check(corner["order"] == 1 and corner["pack_id"] == 42, "creator: order and pack")
        check(corner["data"] == [[6, 6, 6, 6], [6, 0, 0, 0], [6, 0, 0, 0], [6, 0, 0, 0]],
              "creator: the saved picture %r" % corner["data"])
        check(sorted(corner["CollorMap"].keys()) == ["0", "1", "6"], "creator: the colour map holds 0, 1, 6")
        check(corner["CollorMap"]["1"] == {"r": 255, "g": 255, "b": 255}, "creator: 1 is white")

    # The next run finds the new puzzle in its pack and plays it.
    run(binary, data, ["--puzzle", "42001"], [
        "wait 1",
        "screenshot %s/creator-played.png" % work,
        "quit",
    ], "creator-played", work)


def open_runs(binary, work, source):
    data = os.path.join(work, "open-data")
    fresh_folder(data)
    xml = os.path.join(source, "tests", "data", "tools", "set.xml")
    non = os.path.join(source, "tests", "data", "tools", "flag.non")
    result = run(binary, data, ["--open", xml], [
        "wait 1",
        "cell 2 0",
        "cell 2 1",
        "wait 1",
        "key escape",
        "frames 3",
        "screenshot %s/open-xml-paused.png" % work,
        "quit",
    ], "open-xml", work)
    check(ongoing(data) == 990001, "open: the XML file becomes puzzle 990001, the one in progress")
    index = load(data, "LevelPacks.plist")
    check(index.get("99") == "pack_99.plist", "open: the opened pack is listed in the index")
    pack = load(data, "pack_99.plist")
    check(pack.get("name") == "Opened puzzles", "open: the pack's name")
    ring = puzzle_in(pack, 990001)
    if check(ring is not None, "open: the ring is in the opened pack"):
        check(ring["name"] == "Ring", "open: the puzzle keeps its title")
        top = ring["progress_data"][2]
        check(top[0] != 0 and top[1] != 0, "open: the painted cells are saved (%r)" % ring["progress_data"])
        check(ring["progress_time"] >= 1.0, "open: the time is saved")

    # Opened again after a restart: the same puzzle with its progress, no copy.
    run(binary, data, ["--open", xml], ["wait 1", "screenshot %s/open-xml-again.png" % work, "quit"],
        "open-xml-again", work)
    pack = load(data, "pack_99.plist")
    check(len(pack["puzzles"]) == 1, "open: opening the file again adds no copy")
    again = puzzle_in(pack, 990001)
    check(again is not None and again["progress_data"][2][:2] == ring["progress_data"][2][:2],
          "open: the progress is still there after the second run")

    result = run(binary, data, ["--open", non], [
        "wait 1",
        "cell 0 0",
        "wait 1",
        "key escape",
        "frames 3",
        "screenshot %s/open-non-paused.png" % work,
        "quit",
    ], "open-non", work)
    check(ongoing(data) == 990002, "open: the .non file becomes puzzle 990002, the one in progress")
    pack = load(data, "pack_99.plist")
    flag = puzzle_in(pack, 990002)
    if check(flag is not None, "open: the flag is in the opened pack"):
        check(flag["progress_data"][0][0] != 0, "open: the flag's painted cell is saved")
        check(flag["name"] == "Flag", "open: the flag keeps its title")
    check(puzzle_in(pack, 990001) is not None, "open: the ring is still there")

    # After a restart the pack list shows the opened pack (last, open), and its puzzle plays from there:
    # Play, scroll to the end, the last pack, its first puzzle, one more cell, pause.
    run(binary, data, [], [
        "wait 1.5",
        "tap 320 200",
        "wait 1",
        "drag 320 200 320 900 0.5",
        "wait 1",
        "drag 320 200 320 900 0.5",
        "wait 1.5",
        "screenshot %s/open-pack-list.png" % work,
        "tap 300 92",
        "wait 1.5",
        "screenshot %s/open-puzzle-list.png" % work,
        "tap 115 635",
        "wait 1.5",
        "cell 0 2",
        "wait 0.5",
        "key escape",
        "frames 3",
        "quit",
    ], "open-from-pack-list", work)
    ring = puzzle_in(load(data, "pack_99.plist"), 990001)
    check(ring is not None and ring["progress_data"][0][2] != 0,
          "open: the opened puzzle plays from the pack list after a restart")

    # A shipped update (a higher version in the resources) keeps the opened pack listed and whole.
    resources = os.path.join(work, "updated-resources")
    shutil.rmtree(resources, ignore_errors=True)
    shutil.copytree(os.path.join(os.path.dirname(binary), "Resources"), resources)
    shipped = load(resources, "LevelPacks.plist")
    shipped["Version"] = float(shipped.get("Version", 1.0)) + 1.0
    with open(os.path.join(resources, "LevelPacks.plist"), "wb") as f:
        plistlib.dump(shipped, f, fmt=plistlib.FMT_XML)
    before = load(data, "pack_99.plist")
    run(binary, data, ["--resources", resources], ["wait 1", "quit"], "open-after-update", work)
    check(load(data, "LevelPacks.plist").get("99") == "pack_99.plist", "open: an update keeps the opened pack listed")
    check(load(data, "pack_99.plist") == before, "open: an update leaves the opened pack as it was")

    # A damaged pack index is rebuilt with the opened pack in it, and opening the file again resumes it.
    with open(os.path.join(data, "LevelPacks.plist"), "w") as f:
        f.write("<?xml version=\"1.0\"?><plist><dict><key>1</key><string>pack_1")
    forget_ongoing(data)
    run(binary, data, ["--open", xml], ["wait 1", "quit"], "open-damaged-index", work)
    check(ongoing(data) == 990001, "open: after a damaged index the ring is the same puzzle")
    check(load(data, "LevelPacks.plist").get("99") == "pack_99.plist",
          "open: a damaged index keeps the opened pack listed")
    check(len(load(data, "pack_99.plist")["puzzles"]) == 2, "open: both opened puzzles are still there")
    return data


def solve_opened_run(binary, work, source):
    """A .non puzzle opened and solved: completed in the opened pack, with its thumbnail."""
    data = os.path.join(work, "solve-data")
    fresh_folder(data)
    non = os.path.join(source, "tests", "data", "tools", "flag.non")
    run(binary, data, ["--open", non], ["wait 1", "quit"], "solve-install", work)
    flag = puzzle_in(load(data, "pack_99.plist"), 990001)
    if not check(flag is not None, "solve: the flag is in the opened pack"):
        return
    keys = {tuple(v[c] for c in "rgb"): int(k) for k, v in flag["CollorMap"].items() if int(k) >= 2}
    red, blue = keys.get((255, 0, 0)), keys.get((0, 0, 255))
    if not check(red is not None and blue is not None, "solve: red and blue keys in %r" % flag["CollorMap"]):
        return
    run(binary, data, ["--open", non], [
        "wait 1",
        "color %d" % red,
        "stroke 2 0 2 3",
        "stroke 1 2 1 3",
        "color %d" % blue,
        "stroke 1 0 1 1",
        "stroke 0 0 0 3",
        "wait 4",
        "screenshot %s/solve-solved.png" % work,
        "quit",
    ], "solve-flag", work)
    flag = puzzle_in(load(data, "pack_99.plist"), 990001)
    check(flag is not None and flag["completed"] is True, "solve: the opened puzzle is stored as completed")
    check(os.path.exists(os.path.join(data, "puzz990001.png")), "solve: the thumbnail puzz990001.png is written")


def hostile_runs(binary, work):
    data = os.path.join(work, "hostile-data")
    fresh_folder(data)
    files = os.path.join(work, "hostile")
    os.makedirs(files, exist_ok=True)
    # Install the data folder once, so that each refused file must leave it exactly as it is.
    run(binary, data, ["--puzzle", "2001"], ["frames 2", "quit"], "hostile-install", work)
    cases = {
        "huge.non": "width 99999999\nheight 99999999\nrows\n",
        "wide.non": "width 101\nheight 1\nrows\n101\ncolumns\n" + "1\n" * 101,
        "truncated.xml": "<puzzleset><puzzle type=\"grid\"><clues type=\"rows\"><line><count>3",
        "several.non": "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n",
        "binary.g": "\x00\x01\x02PK\x03\x04" * 50,
        "notes.txt": "width 1\nheight 1\n",
        "empty.json": "[]",
        "badwidth.json": "[{\"confirmation\": \"1234\", \"gridWidth\": 3}]",
    }
    paths = []
    for name, text in cases.items():
        path = os.path.join(files, name)
        with open(path, "w") as f:
            f.write(text)
        paths.append(path)
    paths.append(os.path.join(files, "missing.xml"))
    paths.append(files)
    before = folder_digest(data)
    for i, path in enumerate(paths):
        name = "hostile-%d" % i
        result = run(binary, data, ["--open", path], [
            "wait 1",
            "screenshot %s/%s.png" % (work, name),
            "quit",
        ], name, work, expect_code=2)
        check("tavlin: " in result.stderr, "%s (%s): a message on standard error" % (name, path))
        check(folder_digest(data) == before, "%s (%s): the data folder changed" % (name, path))
    # The biggest board the game takes still opens.
    big = os.path.join(files, "thirty.non")
    with open(big, "w") as f:
        f.write("width 30\nheight 30\nrows\n" + "30\n" * 30 + "columns\n" + "30\n" * 30)
    run(binary, data, ["--open", big], ["wait 1", "screenshot %s/open-thirty.png" % work, "quit"],
        "open-thirty", work)


def importer_runs(binary, work):
    data = os.path.join(work, "import-data")
    fresh_folder(data)
    with open(os.path.join(data, "screening.json"), "w") as f:
        f.write('[{"confirmation": "1001", "gridWidth": "2"},'
                ' {"confirmation": "120021", "gridWidth": 3},'
                ' {"confirmation": "12x4", "gridWidth": 2},'
                ' {"confirmation": "333333", "gridWidth": "2"},'
                ' {"confirmation": "4444", "gridWidth": 4}]')
    # Shown: 1 of 4. Next: 2. Reject: 3 ("333333") moves into place. Generate: 2 accepted, 2 remaining.
    result = run(binary, data, ["--import", "screening.json"], [
        "wait 1",
        "screenshot %s/import-first.png" % work,
        "tap 160 880",
        "frames 3",
        "tap 480 880",
        "frames 3",
        "screenshot %s/import-after-reject.png" % work,
        "tap %d %d" % GENERATE,
        "wait 2",
        "screenshot %s/import-generated.png" % work,
        "quit",
    ], "import", work)
    check("arraysize 5" in result.stdout, "import: the array size is printed")
    check("element 3" in result.stdout, "import: the element that is not digits is named")
    accepted = load(data, "pack_10.plist")
    remaining = load(data, "pack_11.plist")
    check(accepted.get("name") == "Accepted pack", "import: pack 10's name")
    check(remaining.get("name") == "Remaining Pack", "import: pack 11's name")
    check([p["data"] for p in accepted["puzzles"]] == [[[0, 5], [5, 0]]],
          "import: accepted %r" % [p["data"] for p in accepted["puzzles"]])
    check([p["data"] for p in remaining["puzzles"]] ==
          [[[17, 17], [17, 17], [17, 17]], [[6, 6, 6, 6]]],
          "import: remaining %r" % [p["data"] for p in remaining["puzzles"]])

    # A file that is not JSON: the message is on screen and nothing is created.
    with open(os.path.join(data, "broken.json"), "w") as f:
        f.write('[{"confirmation": "1')
    result = run(binary, data, ["--import", "broken.json"], [
        "wait 1", "screenshot %s/import-broken.png" % work, "tap %d %d" % GENERATE, "wait 1", "quit"
    ], "import-broken", work)
    check("Parse error" in result.stdout, "import: a broken file prints Parse error")


def json_importer_runs(binary, work):
    data = os.path.join(work, "json-data")
    fresh_folder(data)
    result = run(binary, data, ["--json-importer"], [
        "wait 1",
        "tap 448 800",
        "frames 3",
        "type 3",
        "return",
        "type 12a",
        "return",
        "frames 3",
        "screenshot %s/json-refused.png" % work,
        # Refused ("12" is not a whole number of rows of 3): the cells box is tapped to type on.
        "tap 384 530",
        "type 0021",
        "return",
        "frames 5",
        "screenshot %s/json-imported.png" % work,
        "quit",
    ], "json-importer", work)
    check("[1,0]=\"5\" [1,1]=\"11\" [1,2]=\"0\" \n[0,0]=\"0\" [0,1]=\"11\" [0,2]=\"5\" " in result.stdout,
          "json importer: the parsed matrix is printed")


def tools(binary, args, name, work, expect_code=0):
    return run_logged([binary] + args, name, work, expect_code, timeout=120)


def render_runs(binary, work, source):
    flag = os.path.join(source, "tests", "data", "tools", "flag.non")
    out = os.path.join(work, "render-flag.png")
    result = tools(binary, ["render", flag, "--out", out, "--solution", "--cell", "40"], "render-flag", work)
    found = re.search(r"top-left cell at \((\d+), (\d+)\), (\d+) px apart", result.stdout)
    if not check(found is not None, "render: the layout is printed (%r)" % result.stdout):
        return
    left, top, pitch = (int(v) for v in found.groups())
    width, height, rows = read_png(out)

    def cell_colour(display_row, column):
        return rows[top + display_row * pitch + 20][left + column * pitch + 20][:3]

    # The flag: red top row, blue-blue-red-red middle row, blue bottom row.
    check(cell_colour(0, 0) == (255, 0, 0) and cell_colour(0, 3) == (255, 0, 0), "render: the top row is red")
    check(cell_colour(1, 0) == (0, 0, 255) and cell_colour(1, 2) == (255, 0, 0), "render: the middle row")
    check(cell_colour(2, 3) == (0, 0, 255), "render: the bottom row is blue")
    # Row clues stand left of the grid: the top row's single clue "4" is a red tile.
    check(rows[top + 20][left - pitch + 4][:3] == (255, 0, 0), "render: the top row's clue tile is red")
    # Column clues stand above it, top first: column 0 reads 1 red over 2 blue.
    check(rows[top - 2 * pitch + 4][left + 20][:3] == (255, 0, 0), "render: column 0's first clue is red")
    check(rows[top - pitch + 4][left + 20][:3] == (0, 0, 255), "render: column 0's second clue is blue")

    blank = os.path.join(work, "render-flag-clues.png")
    tools(binary, ["render", flag, "--out", blank, "--cell", "40"], "render-clues", work)
    check(read_png(blank)[2][top + 20][left + 20][:3] == (255, 255, 255), "render: without --solution the grid is empty")

    several = os.path.join(work, "several.non")
    with open(several, "w") as f:
        f.write("width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n1\n")
    tools(binary, ["render", several, "--out", os.path.join(work, "several.png"), "--solution"],
          "render-several", work, expect_code=1)
    tools(binary, ["render", several, "--out", os.path.join(work, "several-clues.png")], "render-several-clues",
          work)
    tools(binary, ["render", flag], "render-no-out", work, expect_code=2)
    tools(binary, ["render", os.path.join(work, "missing.non"), "--out", os.path.join(work, "x.png")],
          "render-missing", work, expect_code=2)
    tools(binary, ["render", flag, "--out", os.path.join(work, "x.png"), "--resources", work],
          "render-no-font", work, expect_code=2)
    check(not os.path.exists(os.path.join(work, "x.png")), "render: nothing is written on failure")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--tools", required=True)
    options = parser.parse_args()
    work = options.work
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    creator_runs(options.binary, work)
    open_runs(options.binary, work, options.source)
    solve_opened_run(options.binary, work, options.source)
    hostile_runs(options.binary, work)
    importer_runs(options.binary, work)
    json_importer_runs(options.binary, work)
    render_runs(options.tools, work, options.source)
    if failures:
        print("%d check(s) failed; logs and screenshots in %s" % (len(failures), work))
        return 1
    print("all checks passed; screenshots in %s" % work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
