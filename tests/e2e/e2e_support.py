"""What the end-to-end drivers share: the failure list and its check, fresh data folders, PNG reading."""

import argparse
import os
import plistlib
import shutil
import struct
import subprocess
import zlib

# Settings that mark every first-use card as seen, so a run goes straight to what it tests.
CARDS_SEEN = {
    "UserDefaultsTutorialHint": True,
    "UserDefaultsTutorialZoom": True,
    "UserDefaultsTutorialMultiColor": True,
    "UserDefaultsTutorialX": True,
}

# Every failed check of the run, in order; a driver exits non-zero when it is not empty.
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message, flush=True)
    return condition


def run_logged(args, name, work, expect_code=0, timeout=240):
    """Runs a program, keeps what it printed in WORK/NAME.log and checks its exit code."""
    result = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    with open(os.path.join(work, name + ".log"), "w") as f:
        f.write(result.stdout + "\n--- stderr\n" + result.stderr)
    check(result.returncode == expect_code, "%s: exit code %d, expected %d (see %s.log)" %
          (name, result.returncode, expect_code, name))
    return result


def summary(passed):
    """The driver's exit code, with a closing line: how many checks failed, or `passed`."""
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print(passed)
    return 0


def driver_options():
    """The options every driver takes, --binary (the game) and --work (its folder, emptied here)."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    fresh(options.work)
    return options


def fresh(path):
    """An empty folder at `path`, whatever was there before."""
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def fresh_folder(path):
    """An empty data folder whose settings say every first-use card has been seen."""
    fresh(path)
    with open(os.path.join(path, "UserDefault.plist"), "wb") as f:
        plistlib.dump(CARDS_SEEN, f, fmt=plistlib.FMT_XML)


def read_png(path):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGB or RGBA PNG, without any library."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, colour_type = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour_type in (2, 6), "unexpected PNG format"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else (b if pb <= pc else c))) & 255
        rows.append([tuple(line[x:x + channels]) + ((255,) if channels == 3 else ())
                     for x in range(0, stride, channels)])
        previous = line
    return width, height, rows
