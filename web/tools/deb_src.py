#!/usr/bin/env python3
"""Prints deb-src entries (deb822) for every Debian entry in /etc/apt/sources.list*, skipping others."""
import glob
import re
import sys

OURS = "/etc/apt/sources.list.d/tavlin-web-src.sources"
DEBIAN_KEYRING = "debian-archive-keyring"


def is_debian(uri: str, signed_by: str) -> bool:
    path = re.sub(r"^[a-z+]+://[^/]*", "", uri).rstrip("/")
    return DEBIAN_KEYRING in signed_by or path.endswith(("/debian", "/debian-security"))


def deb822_entries(text: str):
    for block in re.split(r"\n\s*\n", text):
        fields = {}
        for line in block.splitlines():
            if line.lstrip().startswith("#") or ":" not in line:
                continue
            key, value = line.split(":", 1)
            fields[key.strip()] = value.strip()
        if fields.get("Enabled", "yes").lower() == "no":
            continue
        if "deb" not in fields.get("Types", "").split():
            continue
        if is_debian(fields.get("URIs", ""), fields.get("Signed-By", "")):
            yield fields


def one_line_entries(text: str):
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words or words[0] != "deb":
            continue
        options = ""
        rest = words[1:]
        if rest and rest[0].startswith("["):
            end = next(i for i, w in enumerate(rest) if w.endswith("]"))
            options = " ".join(rest[: end + 1]).strip("[]")
            rest = rest[end + 1 :]
        if len(rest) < 2:
            continue
        signed = re.search(r"signed-by=(\S+)", options)
        fields = {"URIs": rest[0], "Suites": rest[1], "Components": " ".join(rest[2:])}
        if signed:
            fields["Signed-By"] = signed.group(1)
        if is_debian(fields["URIs"], fields.get("Signed-By", "")):
            yield fields


def main() -> int:
    entries = []
    for name in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        if name != OURS:
            entries += deb822_entries(open(name, encoding="utf-8").read())
    for name in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            entries += one_line_entries(open(name, encoding="utf-8").read())
        except FileNotFoundError:
            pass
    blocks = []
    for fields in entries:
        lines = ["Types: deb-src"]
        for key in ("URIs", "Suites", "Components", "Signed-By"):
            if fields.get(key):
                lines.append(f"{key}: {fields[key]}")
        if "\n".join(lines) not in blocks:
            blocks.append("\n".join(lines))
    sys.stdout.write("\n\n".join(blocks) + ("\n" if blocks else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
