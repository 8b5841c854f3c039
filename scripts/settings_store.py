#!/usr/bin/env python3
"""Sets one value in group [General] of a Qt settings file unless it is set,
and prints the value in force. Without a value to set, only prints it.

Used by the installer's part of the set-up; the program itself never writes
the store.
"""
import sys


def unquoted(text: str) -> str:
    """A stored text value as the settings store reads it back."""
    text = text.strip()
    if len(text) >= 2 and text[0] == '"' and text[-1] == '"':
        out, chars = [], iter(text[1:-1])
        for c in chars:
            out.append(next(chars, "") if c == "\\" else c)
        return "".join(out)
    return text


def main() -> int:
    path, name = sys.argv[1:3]
    value = sys.argv[3] if len(sys.argv) > 3 else None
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
            # already set: the installer keeps what is there
            print(unquoted(stripped.split("=", 1)[1]) if "=" in stripped else "")
            return 0
    if value is None:
        return 0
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
    print(value)
    return 0


if __name__ == "__main__":
    sys.exit(main())
