#!/usr/bin/env bash
# Moves the pointer in a real X server, from outside the program: onto the
# walking character a balloon comes up at the pointer; on the bar the bar
# goes away; away from both the bar comes back.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"

# A pack whose one state walks right slowly from (300, 300), bar at the bottom.
pack="$E2E_TMP/pack"
mkdir -p "$pack"
e2e_red_square_gif "$pack/1.gif"
cat >"$pack/config.ini" <<'INI'
[happy_end]
project_name=Hover
colimg=2
[config1]
x=300
y=300
speedX=1
speedY=0
SpeedGif=100
dlay=0
flag=1
limx=100000
limy=300
INI
e2e_install_pack Hover hover.wdlp "$pack" config.ini 1.gif
e2e_register
xdotool mousemove 1000 600
e2e_start "$binary"

python3 - "$here" "$E2E_TMP" <<'PY'
import subprocess, sys, time
sys.path.insert(0, sys.argv[1])
from windows import fail as fail_in, mapped_windows, screen_pixel, stacking_order, wait_until
tmp = sys.argv[2]
fail = lambda msg: fail_in(tmp, msg)
wait_for = lambda what, test: wait_until(tmp, what, lambda: test(mapped_windows()))

def sprite(windows):
    return next(((x, y) for _, x, y, w, h, _ in windows if (w, h) == (64, 74)), None)

def bar(windows):
    return any((x, y, w, h) == (0, 1040, 1920, 40) for _, x, y, w, h, _ in windows)

def pointer(px, py):
    subprocess.run(["xdotool", "mousemove", str(px), str(py)], check=True)

wait_for("the bar along the bottom", bar)
sx, sy = wait_for("the walking character", sprite)

# Onto the character: a balloon whose tail's tip is at the pointer.
px, py = sx + 32, sy + 40
pointer(px, py)
balloon = wait_for("the balloon", lambda ws: [(x, y, w, h) for _, x, y, w, h, _ in ws
                                              if (x, y) == (px, py) and (w, h) != (64, 74)])
print("balloon", balloon)

# The character repaints at every frame of its GIF and then goes back above
# other windows, but never above the balloon that points into it: by the
# server's stacking order, and by what the screen shows in the balloon.
bx, by, bw, bh = balloon[0]
inside = (bx + min(bw // 2, 6), by + 12 + 3)  # in the balloon's body, above the red square
end = time.monotonic() + 1.5
while time.monotonic() < end:
    order = stacking_order()
    ids = {(x, y, w, h): wid for wid, x, y, w, h, _ in mapped_windows()}
    balloon_id = ids.get((bx, by, bw, bh))
    sprite_id = next((wid for (x, y, w, h), wid in ids.items() if (w, h) == (64, 74)), None)
    if balloon_id and sprite_id and order.index(balloon_id) > order.index(sprite_id):
        fail(f"the character is above its balloon: {order}")
    time.sleep(0.05)
if ids.get((bx, by, bw, bh)):
    colour = screen_pixel(*inside)
    if colour != (255, 255, 225):
        fail(f"the balloon's body at {inside} shows {colour}, not the balloon")

# Onto the bar: it goes away; away from both windows: it comes back.
pointer(500, 1060)
wait_for("the bar to go", lambda ws: not bar(ws))
pointer(1000, 600)
wait_for("the bar to come back", bar)
print("ok")
PY
