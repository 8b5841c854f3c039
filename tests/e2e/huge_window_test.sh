#!/usr/bin/env bash
# A state asks for a window of nearly 2^31 pixels each way, 10 pixels up
# and left of the screen's corner: the program's memory stays bounded, its
# native window is no larger than the screen, and the character shows at its
# place in the whole window, with the rest see-through.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"

pack="$E2E_TMP/pack"
mkdir -p "$pack"
e2e_red_square_gif "$pack/1.gif"
cp "$pack/1.gif" "$pack/2.gif"
cat >"$pack/config.ini" <<'INI'
[happy_end]
project_name=Huge
colimg=3
[config1]
x=300
y=300
dlay=5
limx=300
limy=300
[config2]
x=-10
y=-10
gifwidth=2147483647
gifheight=2147483637
limx=-1
limy=-1
INI
e2e_install_pack Huge huge.wdlp "$pack" config.ini 1.gif 2.gif
e2e_register
# A program that sized its window to the state would take many gigabytes:
# it fails within this limit instead of driving the machine into swap.
ulimit -S -v 4194304
e2e_start "$binary"

python3 - "$here" "$E2E_TMP" "$APP_PID" <<'PY'
import sys, time
sys.path.insert(0, sys.argv[1])
from windows import fail as fail_in, mapped_windows, screen_pixel
tmp, pid = sys.argv[2], sys.argv[3]
fail = lambda msg: fail_in(tmp, msg)

def resident_mb():
    try:
        status = open(f"/proc/{pid}/status").read()
    except FileNotFoundError:
        fail("the program has ended")
    return int(next(l.split()[1] for l in status.splitlines() if l.startswith("VmRSS:"))) / 1024

def huge_state(windows):
    return [w for w in windows if w[3:5] not in ((64, 74), (1920, 40), (1, 1))]

end = time.monotonic() + 20
while not huge_state(mapped_windows()):
    if time.monotonic() > end:
        fail(f"the second state never showed: {mapped_windows()}")
    resident_mb()
    time.sleep(0.05)

# The state plays on: its window, and the memory, as it goes.
peak = 0
end = time.monotonic() + 3
while time.monotonic() < end:
    for _, x, y, w, h, _ in huge_state(mapped_windows()):
        if w > 1920 or h > 1080:
            fail(f"a native window of {w} x {h} at ({x}, {y})")
    peak = max(peak, resident_mb())
    time.sleep(0.1)
if peak > 300:
    fail(f"{peak:.0f} MB resident")

# The red square stands at (8, 8)..(55, 55) of the image, which stands at
# (0, 8) of the window at (-10, -10): on the screen (-2, 6)..(45, 53).
for point, expected in (((20, 30), (255, 0, 0)), ((44, 52), (255, 0, 0)), ((50, 30), (0, 0, 0)),
                        ((20, 58), (0, 0, 0)), ((1000, 500), (0, 0, 0))):
    got = screen_pixel(*point)
    if got != expected:
        fail(f"the screen at {point} shows {got}, expected {expected}")
print(f"ok: peak {peak:.0f} MB")
PY
