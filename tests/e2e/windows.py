#!/usr/bin/env python3
"""Lists the program's mapped top-level windows as seen from the X server.

Prints one line per window: id x y width height, for every mapped window
named "Morvallin" (and, with --all-names, every mapped named window).
"""
import re
import subprocess
import sys
import time


def fail(tmp, msg):
    """Reports a failure with the program's log and ends the test."""
    print("FAIL:", msg)
    print(open(f"{tmp}/app.log").read())
    sys.exit(1)


def wait_until(tmp, what, test, seconds=10.0):
    """Runs test() until it gives something true, which it returns; fails after seconds."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = test()
        if found:
            return found
        time.sleep(0.05)
    fail(tmp, f"timed out waiting for {what}: {mapped_windows()}")


def mapped_windows(name="Morvallin"):
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                          text=True, check=True).stdout
    result = []
    for line in tree.splitlines():
        m = re.match(r'\s+(0x[0-9a-f]+) "(.*)": .* (\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)', line)
        if not m or (name and m.group(2) != name):
            continue
        wid = m.group(1)
        found = window_state(wid)
        if found and found[4]:
            result.append((wid, *found[:4], m.group(2)))
    return result


def stacking_order():
    """The root window's children, top-most first."""
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True,
                          text=True, check=True).stdout
    return re.findall(r"^\s+(0x[0-9a-f]+) ", tree, re.M)


def screen_pixel(px, py):
    """(r, g, b) of the screen at a point."""
    shot = subprocess.run(["import", "-window", "root", "-crop", f"1x1+{px}+{py}", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout
    return tuple(shot[:3])


def window_state(wid):
    """(x, y, width, height, viewable) of a window, mapped or not; None once it is gone."""
    info = subprocess.run(["xwininfo", "-id", wid], capture_output=True, text=True).stdout
    if "Absolute upper-left X" not in info:
        return None
    ax = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    ay = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    w = int(re.search(r"Width:\s+(\d+)", info).group(1))
    h = int(re.search(r"Height:\s+(\d+)", info).group(1))
    return ax, ay, w, h, "Map State: IsViewable" in info


if __name__ == "__main__":
    name = None if "--all-names" in sys.argv else "Morvallin"
    for wid, x, y, w, h, title in mapped_windows(name):
        print(wid, x, y, w, h, title)
