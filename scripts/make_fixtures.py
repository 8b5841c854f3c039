#!/usr/bin/env python3
"""Writes the small GIFs and packs under tests/fixtures/ (committed; rerun to redraw)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_gif import draw_gif  # noqa: E402
from make_pack import build_pack, ini_text, STORED, DEFLATED  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures")
GIFS = os.path.join(ROOT, "gif")
PACKS = os.path.join(ROOT, "packs")

# Frame i of the pacing fixtures is filled with SOLID[i], so a test can tell
# the shown frame by one pixel.
SOLID = ["rgb(255,0,0)", "rgb(0,255,0)", "rgb(0,0,255)", "rgb(255,255,0)"]


def solid_frames(count):
    return [["-fill", SOLID[i], "-draw", "rectangle 0,0 7,7"] for i in range(count)]


def moving_dot_frames(count, size):
    """A dark dot going round, on the colour key, with a transparent top-left corner."""
    frames = []
    for i in range(count):
        x = 16 + (i * 32) // count
        frames.append(["-fill", "rgb(20,20,120)", "-draw", f"circle {x},32 {x + 8},32",
                       "-fill", "rgb(255,0,255)", "-draw", "rectangle 0,0 7,7"])
    return frames


def gif_bytes(name):
    with open(os.path.join(GIFS, name), "rb") as f:
        return f.read()


def write_gifs():
    os.makedirs(GIFS, exist_ok=True)
    path = lambda name: os.path.join(GIFS, name)  # noqa: E731
    draw_gif(path("walk_64x64.gif"), 64, 64, moving_dot_frames(8, 64), [10] * 8, loop=0,
             transparent="rgb(255,0,255)")
    draw_gif(path("loop_forever.gif"), 8, 8, solid_frames(3), [5, 0, 20], loop=0)
    draw_gif(path("loop_twice.gif"), 8, 8, solid_frames(3), [5, 10, 20], loop=2)
    draw_gif(path("no_loop.gif"), 8, 8, solid_frames(3), [5, 10, 20], loop=None)
    # stored delays below 3 and above 1000 are held within that range
    draw_gif(path("extreme_delays.gif"), 8, 8, solid_frames(4), [1, 0, 7, 1500], loop=0)
    draw_gif(path("one_frame.gif"), 8, 8, solid_frames(1), [10], loop=0)
    # 8 x 8 frames on a 40 x 30 logical screen
    draw_gif(path("small_frames_on_screen.gif"), 8, 8, solid_frames(2), [10, 10], loop=0,
             page="40x30+4+6")
    # not GIF images
    with open(path("garbage.gif"), "wb") as f:
        f.write(bytes((i * 73 + 41) % 256 for i in range(700)))
    with open(path("header_only.gif"), "wb") as f:
        f.write(b"GIF89a" + b"\x05\x00" * 20 + b"junk" * 50)
    with open(path("empty.gif"), "wb") as f:
        pass


def write_packs():
    os.makedirs(PACKS, exist_ok=True)
    path = lambda name: os.path.join(PACKS, name)  # noqa: E731
    config = ini_text({
        "happy_end": {"project_name": "Two states", "colimg": 3},
        "config1": {"x": "0", "y": "maxtop-height", "speedX": 4, "speedY": 0,
                    "SpeedGif": 100, "limx": "40", "limy": "maxtop-height", "flag": 1},
        "config2": {"x": "40", "y": "maxtop-height", "speedX": -4, "SpeedGif": 200,
                    "limx": "0", "limy": "maxtop-height", "flag": 3,
                    "gifwidth": 8, "gifheight": 8},
    })
    # config.ini stored, the images deflated
    build_pack(path("two_states.wdlp"), [
        ("config.ini", config, STORED),
        ("1.gif", gif_bytes("walk_64x64.gif"), DEFLATED),
        ("2.gif", gif_bytes("loop_forever.gif"), DEFLATED),
    ])
    build_pack(path("no_config.wdlp"), [("1.gif", gif_bytes("one_frame.gif"), DEFLATED)])
    with open(path("two_states.wdlp"), "rb") as f:
        whole = f.read()
    with open(path("truncated.wdlp"), "wb") as f:
        f.write(whole[: len(whole) // 2])
    build_pack(path("parent_entry.wdlp"), [
        ("config.ini", b"[happy_end]\r\nproject_name=Evil\r\n", DEFLATED),
        ("../evil.txt", b"must never be written", DEFLATED),
    ])
    build_pack(path("backslash_folders.wdlp"), [
        ("config.ini", b"[happy_end]\r\nproject_name=Folders\r\n", STORED),
        ("extra\\deeper\\note.txt", b"backslash separated", DEFLATED),
        ("extra/plain.txt", b"slash separated", STORED),
        ("empty_folder/", b"", STORED),
    ])


if __name__ == "__main__":
    write_gifs()
    write_packs()
