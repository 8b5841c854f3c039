#!/usr/bin/env python3
"""Sets one value in group [General] of a Qt settings file unless it is set.

Used by the installer's part of the set-up; the program itself never writes
the store.
"""
import sys


def main() -> int:
    path, name, value = sys.argv[1:4]
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        lines = []
    section = None
    general_at = None
    for i, line in enumerate(lines):
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            section = stripped[1:-1]
            if section == "General":
                general_at = i
        elif section == "General" and stripped.split("=", 1)[0].strip() == name:
            return 0  # already set: the installer keeps what is there
    # Quoted as the settings store writes text, so a path holding ", ", "@"
    # or "\\" reads back as the same single text value.
    escaped = value.replace("\\", "\\\\").replace('"', '\\"')
    entry = f'{name}="{escaped}"'

    if general_at is None:
        lines = ["[General]", entry, ""] + lines
    else:
        lines.insert(general_at + 1, entry)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines).rstrip("\n") + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
