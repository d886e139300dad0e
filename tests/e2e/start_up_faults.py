#!/usr/bin/env python3
"""What a run says when it cannot start, by exit code, and --version.

- No display (no DISPLAY, no WAYLAND_DISPLAY, no video driver asked for) and no --headless: one line on
  the standard error that names the missing display, exit code 1. The same run with --headless starts.
- A resource folder without the game's resources: the folder and what it lacks, exit code 2.
- --version prints "tavlin" and the version, exit code 0.

  start_up_faults.py --binary build/default/tavlin --work /tmp/start_up_faults
"""
import argparse
import os
import re
import subprocess
import sys

from e2e_support import check, fresh, fresh_folder, summary


def run(args, env=None, timeout=60):
    return subprocess.run(args, capture_output=True, text=True, timeout=timeout, env=env)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    fresh(options.work)
    data = os.path.join(options.work, "data")
    fresh_folder(data)

    no_display = {k: v for k, v in os.environ.items()
                  if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    try:
        windowed = run([options.binary, "--data-dir", data], env=no_display, timeout=30)
        check(windowed.returncode == 1, "no display: exit code %d, expected 1" % windowed.returncode)
        said = [line for line in windowed.stderr.splitlines() if "no display" in line]
        check(len(said) == 1, "no display: one line says so: %r" % windowed.stderr)
    except subprocess.TimeoutExpired:
        check(False, "no display: the run went on without a window")
    headless = run([options.binary, "--headless", "--data-dir", data, "--frames", "3", "--screenshot",
                    os.path.join(options.work, "headless.png")], env=no_display)
    check(headless.returncode == 0, "headless without a display: exit code %d" % headless.returncode)

    empty = fresh(os.path.join(options.work, "no-resources"))
    untouched = os.path.join(options.work, "untouched")
    fresh_folder(untouched)
    wrong = run([options.binary, "--headless", "--data-dir", untouched, "--resources", empty, "--frames", "3",
                 "--screenshot", os.path.join(options.work, "wrong.png")])
    check(wrong.returncode == 2, "wrong resources: exit code %d, expected 2" % wrong.returncode)
    check(empty in wrong.stderr and "LevelPacks.plist" in wrong.stderr and "SpriteSheet.plist" in wrong.stderr,
          "wrong resources: the folder and what it lacks are named: %r" % wrong.stderr)
    check(sorted(os.listdir(untouched)) == ["UserDefault.plist"],
          "wrong resources: the data folder is not touched")

    version = run([options.binary, "--version"])
    check(version.returncode == 0 and re.fullmatch(r"tavlin \d+\.\d+\.\d+\n", version.stdout) is not None,
          "--version: %r (exit code %d)" % (version.stdout, version.returncode))
    return summary("every start-up fault was said with its exit code")


if __name__ == "__main__":
    sys.exit(main())
