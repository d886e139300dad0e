#!/usr/bin/env python3
"""The manual pages against the programs: every option a program's help lists (its help is made from the
option table it parses with) is in its manual page, in the section of its command, and the pages name
no option the programs do not take."""

import argparse
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])--[a-z][a-z0-9-]*")
HELP_LINE = re.compile(r"^  (?:-\w, )?(--[a-z][a-z0-9-]*)")


def options_in_help(command):
    """The options of a help text's option table: its lines that begin with an option."""
    out = subprocess.run(command, capture_output=True, text=True, check=True).stdout
    return {m.group(1) for m in map(HELP_LINE.match, out.splitlines()) if m} - {"--help"}


def page_text(path):
    """The page's source with roff escapes undone, enough to read option names."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("\\-", "-")
    return re.sub(r"\\f[BIRP]", "", text)


def sections(text, macro):
    """The page split at each MACRO line (".SH", ".SS"): {heading: body}."""
    parts = {}
    current = None
    for line in text.splitlines():
        if line.startswith(".SH ") or line.startswith(".SS "):
            current = line[4:].split()[0].strip('"') if line.startswith(macro + " ") else None
            if current is not None:
                parts[current] = ""
            continue
        if current is not None:
            parts[current] += line + "\n"
    return parts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--tools", required=True)
    parser.add_argument("--pages", required=True)
    args = parser.parse_args()
    problems = []

    game_page = page_text(args.pages + "/tavlin.6")
    game_options = options_in_help([args.game, "--help"])
    documented = set(OPTION.findall(sections(game_page, ".SH").get("OPTIONS", ""))) - {"--help"}
    for option in sorted(game_options - documented):
        problems.append("tavlin.6 does not explain %s" % option)
    for option in sorted(documented - game_options):
        problems.append("tavlin.6 explains %s, which tavlin does not take" % option)

    overview = subprocess.run([args.tools, "--help"], capture_output=True, text=True, check=True).stdout
    commands = re.findall(r"^  ([a-z][a-z-]*) ", overview.split("Commands:")[1].split("\n\n")[0], re.M)
    if not commands:
        problems.append("tavlin-tools --help lists no commands")
    tools_sections = sections(page_text(args.pages + "/tavlin-tools.1"), ".SS")
    for command in commands:
        if command not in tools_sections:
            problems.append("tavlin-tools.1 has no section for %s" % command)
            continue
        taken = options_in_help([args.tools, command, "--help"])
        documented = set(OPTION.findall(tools_sections[command])) - {"--help"}
        for option in sorted(taken - documented):
            problems.append("tavlin-tools.1 does not explain %s %s" % (command, option))
        for option in sorted(documented - taken):
            problems.append("tavlin-tools.1 explains %s %s, which it does not take" % (command, option))
    for command in sorted(set(tools_sections) - set(commands)):
        problems.append("tavlin-tools.1 explains a command %s that does not exist" % command)

    for problem in problems:
        print("FAIL: " + problem)
    print("%d problem(s)" % len(problems) if problems else "the manual pages agree with the programs")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
