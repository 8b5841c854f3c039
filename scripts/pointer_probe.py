#!/usr/bin/env python3
"""Moves the pointer the way a mouse does (XTest) and times what windows do.

  pointer_probe.py wiggle SECONDS RATE CX CY RADIUS
      moves the pointer RATE times a second round a circle for SECONDS
  pointer_probe.py react TRIALS
      times, in ms, how soon the bar (a mapped 40-pixel edge window) goes
      when the pointer moves onto it and comes back when it moves away, and
      how soon a balloon comes up at the pointer moved onto the character
      (a mapped 64 x 74 window); prints one line per kind with the times

Uses libX11 and libXtst through ctypes; DISPLAY names the server.
"""
import ctypes
import ctypes.util
import math
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
VIEWABLE = 2

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
root = x11.XDefaultRootWindow(display)


def move(px, py):
    xtst.XTestFakeMotionEvent(display, -1, int(px), int(py), 0)
    x11.XFlush(display)


def windows():
    """(id, x, y, w, h, viewable) of the root window's children."""
    r, p = ctypes.c_ulong(), ctypes.c_ulong()
    children, n = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x11.XQueryTree(display, root, ctypes.byref(r), ctypes.byref(p), ctypes.byref(children), ctypes.byref(n))
    ids = [children[i] for i in range(n.value)]
    if children:
        x11.XFree(children)
    result = []
    for wid in ids:
        a = Attributes()
        if x11.XGetWindowAttributes(display, wid, ctypes.byref(a)):
            result.append((wid, a.x, a.y, a.width, a.height, a.map_state == VIEWABLE))
    return result


def viewable(wid):
    a = Attributes()
    return bool(x11.XGetWindowAttributes(display, wid, ctypes.byref(a))) and a.map_state == VIEWABLE


def wait(test, seconds=2.0):
    """Milliseconds until test() holds, or None."""
    start = time.monotonic()
    while time.monotonic() - start < seconds:
        if test():
            return (time.monotonic() - start) * 1000
        time.sleep(0.0005)
    return None


def wiggle(seconds, rate, cx, cy, radius):
    end = time.monotonic() + seconds
    step = 0
    next_at = time.monotonic()
    while time.monotonic() < end:
        angle = step * 2 * math.pi / 50
        move(cx + radius * math.cos(angle), cy + radius * math.sin(angle))
        step += 1
        next_at += 1.0 / rate
        time.sleep(max(0.0, next_at - time.monotonic()))


def react(trials, away=(960, 400)):
    bar_times, balloon_times = [], []
    for _ in range(trials):
        move(*away)
        time.sleep(0.3)
        bars = [w for w in windows() if w[5] and 40 in (w[3], w[4]) and max(w[3], w[4]) > 200]
        if bars:
            wid, bx, by, bw, bh, _ = bars[0]
            move(bx + bw // 2, by + bh // 2)
            gone = wait(lambda: not viewable(wid))
            move(*away)
            back = wait(lambda: viewable(wid))
            if gone is not None and back is not None:
                bar_times += [gone, back]
        sprites = [w for w in windows() if w[5] and (w[3], w[4]) == (64, 74)]
        if sprites:
            _, sx, sy, _, _, _ = sprites[0]
            px, py = sx + 32, sy + 37
            before = {w[0] for w in windows() if w[5]}
            move(px, py)
            # The balloon's tail points at the pointer from one of its corners.
            came = wait(lambda: any(w[5] and w[0] not in before and
                                    (px, py) in ((w[1], w[2]), (w[1] + w[3] - 1, w[2]), (w[1], w[2] + w[4] - 1),
                                                 (w[1] + w[3] - 1, w[2] + w[4] - 1))
                                    for w in windows()))
            if came is not None:
                balloon_times.append(came)
            move(*away)
            time.sleep(3.2)  # the balloon's 3 s run out
    for name, times in (("bar", bar_times), ("balloon", balloon_times)):
        print(name, " ".join(f"{t:.1f}" for t in times))


if __name__ == "__main__":
    if sys.argv[1] == "wiggle":
        wiggle(float(sys.argv[2]), float(sys.argv[3]), *(int(v) for v in sys.argv[4:7]))
    elif sys.argv[1] == "react":
        react(int(sys.argv[2]))
    else:
        sys.exit(__doc__)
