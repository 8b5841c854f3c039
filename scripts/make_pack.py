#!/usr/bin/env python3
"""Builds a pack (.wdlp, a zip archive) from a description.

Usage as a program:
    make_pack.py OUTPUT [--stored] [--config CONFIG_INI] FILE[=ENTRY_NAME] ...
Each FILE is stored under ENTRY_NAME (default: its own name); --config adds
"config.ini" from the given file. Entries are deflated unless --stored.

Usage as a module: build_pack(path, [(entry_name, bytes, method), ...]).
"""
import argparse
import os
import zipfile

STORED = zipfile.ZIP_STORED
DEFLATED = zipfile.ZIP_DEFLATED


def build_pack(path, entries):
    """entries: (entry name, content bytes, method). Names are written exactly as given."""
    with zipfile.ZipFile(path, "w") as archive:
        for name, content, method in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = method
            info.external_attr = 0o644 << 16
            archive.writestr(info, content)


def ini_text(sections):
    """config.ini text with CR LF line breaks from {section: {key: value}}."""
    lines = []
    for section, keys in sections.items():
        lines.append(f"[{section}]")
        lines += [f"{key}={value}" for key, value in keys.items()]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description="Build a .wdlp pack")
    parser.add_argument("output")
    parser.add_argument("--stored", action="store_true", help="store entries uncompressed")
    parser.add_argument("--config", help="file to add as config.ini")
    parser.add_argument("files", nargs="*", help="FILE or FILE=ENTRY_NAME")
    args = parser.parse_intermixed_args()
    method = STORED if args.stored else DEFLATED
    entries = []
    if args.config:
        with open(args.config, "rb") as f:
            entries.append(("config.ini", f.read(), method))
    for item in args.files:
        source, _, name = item.partition("=")
        with open(source, "rb") as f:
            entries.append((name or os.path.basename(source), f.read(), method))
    build_pack(args.output, entries)


if __name__ == "__main__":
    main()
