#!/usr/bin/env bash
# Plays a two-state pack in the real program under a real X server and
# watches the animation window from outside: start position from the x/y
# formulas, movement per 100 ms step, the change of state with its new
# position and bar edge, and the colour key made see-through.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"

# A pack: state 1 walks right from (100,200) by 5 px per step and ends at
# x 150; state 2 stands still near the right edge with the bar on top.
pack="$E2E_TMP/pack"
mkdir -p "$pack"
convert -size 64x64 "xc:rgb(240,240,240)" -fill "rgb(255,0,0)" -draw "rectangle 22,22,41,41" "$pack/a.gif"
convert -size 64x64 "xc:rgb(240,240,240)" -fill "rgb(0,0,255)" -draw "rectangle 22,22,41,41" "$pack/b.gif"
convert -delay 10 -loop 0 "$pack/a.gif" "$pack/b.gif" "$pack/1.gif"
convert -delay 10 -loop 0 "$pack/b.gif" "$pack/a.gif" "$pack/2.gif"
cat >"$pack/config.ini" <<'INI'
[happy_end]
project_name=E2E
colimg=3
[config1]
x=100
y=200
speedX=5
speedY=0
SpeedGif=100
dlay=0
flag=1
limx=150
limy=200
[config2]
x=maxleft-width-100
y=300
speedX=0
speedY=0
gifwidth=64
gifheight=64
flag=3
limx=-1
limy=-1
INI
e2e_install_pack E2E e2e.wdlp "$pack" config.ini 1.gif 2.gif
e2e_register
e2e_start "$binary"

python3 - "$here" "$E2E_TMP" <<'PY'
import os, subprocess, sys, time
sys.path.insert(0, sys.argv[1])
from windows import fail as fail_in, mapped_windows
tmp = sys.argv[2]
fail = lambda msg: fail_in(tmp, msg)

samples = []   # (time, x, y, w, h) of the animation window
bars = set()   # geometries of the bar
start = time.monotonic()
while time.monotonic() - start < 5.0:
    now = time.monotonic()
    for _, x, y, w, h, _ in mapped_windows():
        if (w, h) == (64, 74):
            samples.append((now, x, y, w, h))
        elif (w, h) in ((1920, 40), (40, 1080)):
            bars.add((x, y, w, h))
        elif w > 1 and h > 1 and samples:
            # Before the first pack's size is set, the animation window may
            # be seen at its first size, showing nothing; an error box stays.
            fail(f"unexpected window {w}x{h} at ({x},{y}): an error box?")
    time.sleep(0.03)

if not samples:
    fail("the animation window never showed")
first = [s for s in samples if s[2] == 200]
second = [s for s in samples if s[2] == 300]
if not first:
    fail(f"state 1 never seen at y 200: {samples[:5]}")
for _, x, y, _, _ in first:
    if not (100 <= x <= 150 and (x - 100) % 5 == 0):
        fail(f"state 1 off its path: x {x}")
# Movement per step: 5 px every 100 ms, measured over the walk.
walk = [s for s in first if 100 < s[1] < 150]
if len(walk) >= 2:
    (t0, x0, *_), (t1, x1, *_) = walk[0], walk[-1]
    if t1 - t0 > 0.25:
        rate = (x1 - x0) / (t1 - t0)
        if not 25 <= rate <= 75:
            fail(f"moved {rate:.1f} px/s, expected about 50")
if not second:
    fail("state 2 never came")
if any(x != 1920 - 64 - 100 for _, x, *_ in second):
    fail(f"state 2 not at maxleft-width-100: {second[:3]}")
if (0, 1040, 1920, 40) not in bars or (0, 0, 1920, 40) not in bars:
    fail(f"bar edges seen: {sorted(bars)}")

# The colour key is see-through: the root window (black) shows there,
# while the sprite's own pixels are drawn.
shot = f"{tmp}/screen.png"
subprocess.run(["import", "-window", "root", shot], check=True)
out = os.environ.get("MORVALLIN_E2E_SHOTS")
if out:
    os.makedirs(out, exist_ok=True)
    subprocess.run(["cp", shot, f"{out}/play.png"])
def pixel(px, py):
    txt = subprocess.run(["convert", shot, "-crop", f"1x1+{px}+{py}", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    return txt.splitlines()[-1].split()[2]
x, y = 1920 - 64 - 100, 300
key = pixel(x + 4, y + 8 + 4)
sprite = pixel(x + 32, y + 8 + 32)
if key.lower() not in ("#000000", "black"):
    fail(f"colour key not see-through: {key}")
if sprite.lower() not in ("#ff0000", "#0000ff", "red", "blue"):
    fail(f"sprite pixel not drawn: {sprite}")
print(f"ok: {len(samples)} samples, key {key}, sprite {sprite}")
PY
