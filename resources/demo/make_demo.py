#!/usr/bin/env python3
"""Builds the demo pack: a little figure that walks along the bottom of the
screen, turns and waves, walks back and waves again.

Usage: make_demo.py OUTPUT.wdlp
The states and their positions are in config.ini beside this script; the four
state images are drawn here with ImageMagick on the colour key RGB 240,240,240.
"""
import math
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
from make_gif import draw_gif  # noqa: E402
from make_pack import build_pack, STORED, DEFLATED  # noqa: E402

SIZE = 64
SKIN = "rgb(250,205,160)"
SHIRT = "rgb(40,110,200)"
TROUSERS = "rgb(60,60,70)"
OUTLINE = "rgb(20,20,20)"


def line(x1, y1, x2, y2):
    return ["-draw", f"line {x1},{y1} {x2},{y2}"]


def figure(left_arm, right_arm, left_leg, right_leg, eyes):
    """convert arguments drawing the figure. Legs: end points; arms: end point
    and the x of the shoulder."""
    args = ["+antialias", "-stroke", OUTLINE, "-strokewidth", "1"]
    args += ["-fill", SHIRT, "-draw", "rectangle 27,23 37,43"]
    args += ["-stroke", TROUSERS, "-strokewidth", "4"]
    args += line(30, 43, *left_leg) + line(34, 43, *right_leg)
    args += ["-stroke", SKIN, "-strokewidth", "3"]
    args += line(left_arm[2], 26, *left_arm[:2]) + line(right_arm[2], 26, *right_arm[:2])
    args += ["-stroke", OUTLINE, "-strokewidth", "1", "-fill", SKIN, "-draw", "circle 32,14 32,5"]
    args += ["-fill", OUTLINE]
    for x in eyes:
        args += ["-draw", f"rectangle {x},11 {x + 1},12"]
    return args


def walking_frames(count=8):
    frames = []
    for i in range(count):
        swing = round(8 * math.sin(2 * math.pi * i / count))
        frames.append(figure(left_arm=(32 - swing, 38, 32), right_arm=(32 + swing, 38, 32),
                             left_leg=(32 + swing, 60), right_leg=(32 - swing, 60),
                             eyes=[35]))
    return frames


def waving_frames():
    raised = [(46, 8), (50, 14), (46, 8), (42, 12)]
    return [figure(left_arm=(22, 38, 28), right_arm=(*hand, 36), left_leg=(28, 60), right_leg=(36, 60),
                   eyes=[28, 34]) for hand in raised]


def mirrored(frames):
    return [frame + ["-flop"] for frame in frames]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    output = sys.argv[1]
    with tempfile.TemporaryDirectory() as tmp:
        images = {
            "1.gif": (walking_frames(), [10] * 8),
            "2.gif": (waving_frames(), [25] * 4),
            "3.gif": (mirrored(walking_frames()), [10] * 8),
            "4.gif": (mirrored(waving_frames()), [25] * 4),
        }
        entries = []
        with open(os.path.join(HERE, "config.ini"), "rb") as f:
            entries.append(("config.ini", f.read(), STORED))
        for name, (frames, delays) in images.items():
            path = os.path.join(tmp, name)
            draw_gif(path, SIZE, SIZE, frames, delays, loop=0)
            with open(path, "rb") as f:
                entries.append((name, f.read(), DEFLATED))
        os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
        build_pack(output, entries)


if __name__ == "__main__":
    main()
