#!/usr/bin/env python3
"""Draws small animated GIFs with ImageMagick's `convert`.

Each frame is a list of `convert` arguments that draw it from a blank canvas.
The looping extension ("NETSCAPE2.0") is set afterwards, byte-exactly:
loop=0 repeats for ever, loop=n asks for n passes, loop=None leaves the
extension out (the animation plays once).
"""
import subprocess
import tempfile
import os

NETSCAPE = b"\x21\xff\x0bNETSCAPE2.0"
COLOUR_KEY = "rgb(240,240,240)"


def set_loop(data: bytes, loop):
    """Returns the GIF bytes with the looping extension set to loop (None: removed)."""
    start = data.find(NETSCAPE)
    if start >= 0:
        # extension header (14 bytes), sub-block of 3 bytes (4 with its size), terminator
        data = data[:start] + data[start + len(NETSCAPE) + 5:]
    if loop is None:
        return data
    # The extension goes right after the header, the logical screen descriptor
    # and the global colour table, before the first frame.
    flags = data[10]
    table = 3 * (2 << (flags & 7)) if flags & 0x80 else 0
    at = 13 + table
    ext = NETSCAPE + bytes([3, 1, loop & 0xFF, loop >> 8, 0])
    return data[:at] + ext + data[at:]


def draw_gif(path, width, height, frames, delays, loop=0, background=COLOUR_KEY,
             transparent=None, page=None):
    """Writes a GIF of the given frames.

    frames: one list of `convert` drawing arguments per frame.
    delays: the stored delay of each frame in hundredths of a second.
    transparent: a colour made transparent in every frame.
    page: "WxH+X+Y" gives a logical screen larger than the frames.
    """
    assert len(frames) == len(delays)
    args = ["convert"]
    for frame, delay in zip(frames, delays):
        args += ["-delay", str(delay), "(", "-size", f"{width}x{height}", f"xc:{background}"]
        args += frame
        if transparent:
            args += ["-transparent", transparent]
        if page:
            args += ["-repage", page]
        args += [")"]
    args += ["+dither"]
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.gif")
        subprocess.run(args + [out], check=True)
        with open(out, "rb") as f:
            data = f.read()
    with open(path, "wb") as f:
        f.write(set_loop(data, loop))
