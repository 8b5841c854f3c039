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
# The balloon comes after the show timer's delay, later on a busy machine.
balloon = wait_until(tmp, "the balloon",
                     lambda: [(x, y, w, h) for _, x, y, w, h, _ in mapped_windows()
                              if (x, y) == (px, py) and (w, h) != (64, 74)], seconds=60)
print("balloon", balloon)

# The character repaints at every frame of its GIF and then goes back above
# other windows, but never above the balloon that points into it: by the
# server's stacking order, and by what the screen shows in the balloon.
# A round checks only when it finds both windows; the balloon goes when it
# is renewed (3 s) or the character walks out from under the pointer, which
# ends the rounds. Most rounds, and at least one, must have checked.
bx, by, bw, bh = balloon[0]
inside = (bx + min(bw // 2, 6), by + 12 + 3)  # in the balloon's body, above the red square

def balloon_and_sprite():
    """The stacking order, top-most first, and the ids of the balloon and the character."""
    order = stacking_order()
    ids = {(x, y, w, h): wid for wid, x, y, w, h, _ in mapped_windows()}
    sprite_id = next((wid for (x, y, w, h), wid in ids.items() if (w, h) == (64, 74)), None)
    return order, ids.get((bx, by, bw, bh)), sprite_id

def check_order(order, balloon_id, sprite_id):
    if balloon_id not in order or sprite_id not in order:
        return False  # one of them went between the two reads
    if order.index(balloon_id) > order.index(sprite_id):
        fail(f"the character is above its balloon: {order}")
    return True

rounds = checked = 0
pixel_checked = False
end = time.monotonic() + 1.5
while time.monotonic() < end:
    order, balloon_id, sprite_id = balloon_and_sprite()
    if not balloon_id:
        break
    rounds += 1
    if sprite_id and check_order(order, balloon_id, sprite_id):
        checked += 1
        if not pixel_checked:
            colour = screen_pixel(*inside)
            # Counts only when both windows were still there after the shot,
            # in the order checked above.
            order, after_balloon, after_sprite = balloon_and_sprite()
            if after_balloon == balloon_id and after_sprite and check_order(order, after_balloon, after_sprite):
                if colour != (255, 255, 225):
                    fail(f"the balloon's body at {inside} shows {colour}, not the balloon")
                pixel_checked = True
    time.sleep(0.05)
print(f"stacking checked in {checked} of {rounds} rounds")
if checked == 0 or 2 * checked <= rounds:
    fail(f"the balloon and the character were both found in only {checked} of {rounds} rounds")
if not pixel_checked:
    fail("the balloon's body was never checked on the screen: the balloon went first")

# Onto the bar: it goes away; away from both windows: it comes back.
pointer(500, 1060)
wait_for("the bar to go", lambda ws: not bar(ws))
pointer(1000, 600)
wait_for("the bar to come back", bar)
print("ok")
PY
