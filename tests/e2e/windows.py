#!/usr/bin/env python3
"""Lists the program's mapped top-level windows as seen from the X server.

Prints one line per window: id x y width height, for every mapped window
named "Morvallin" (and, with --all-names, every mapped named window).
"""
import re
import subprocess
import sys


def fail(tmp, msg):
    """Reports a failure with the program's log and ends the test."""
    print("FAIL:", msg)
    print(open(f"{tmp}/app.log").read())
    sys.exit(1)


def mapped_windows(name="Morvallin"):
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                          text=True, check=True).stdout
    result = []
    for line in tree.splitlines():
        m = re.match(r'\s+(0x[0-9a-f]+) "(.*)": .* (\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)', line)
        if not m or (name and m.group(2) != name):
            continue
        wid = m.group(1)
        info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
        if "Map State: IsViewable" not in info:
            continue
        ax = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
        ay = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
        w = int(re.search(r"Width:\s+(\d+)", info).group(1))
        h = int(re.search(r"Height:\s+(\d+)", info).group(1))
        result.append((wid, ax, ay, w, h, m.group(2)))
    return result


if __name__ == "__main__":
    name = None if "--all-names" in sys.argv else "Morvallin"
    for wid, x, y, w, h, title in mapped_windows(name):
        print(wid, x, y, w, h, title)
