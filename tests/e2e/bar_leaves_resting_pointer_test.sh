#!/usr/bin/env bash
# The pointer rests on the bar, which has gone away; the next state lays the
# bar along another edge, away from the pointer: the bar comes back there
# without the pointer moving.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"

# State 1 stands at (300, 300) for 5 s with the bar at the bottom; state 2
# stands at the same place, of the same size, with the bar at the right edge.
pack="$E2E_TMP/pack"
mkdir -p "$pack"
e2e_red_square_gif "$pack/1.gif"
cp "$pack/1.gif" "$pack/2.gif"
cat >"$pack/config.ini" <<'INI'
[happy_end]
project_name=Rest
colimg=3
[config1]
x=300
y=300
speedX=0
speedY=0
dlay=50
flag=1
limx=300
limy=300
[config2]
gifwidth=64
gifheight=64
dlay=0
flag=4
limx=-1
limy=-1
INI
e2e_install_pack Rest rest.wdlp "$pack" config.ini 1.gif 2.gif
e2e_register
xdotool mousemove 1000 600
e2e_start "$binary"

python3 - "$here" "$E2E_TMP" <<'PY'
import subprocess, sys
sys.path.insert(0, sys.argv[1])
from windows import fail as fail_in, mapped_windows, wait_until, window_state
tmp = sys.argv[2]
fail = lambda msg: fail_in(tmp, msg)
wait_for = lambda what, test: wait_until(tmp, what, test, seconds=20.0)

bottom, right = (0, 1040, 1920, 40, True), (1880, 0, 40, 1080, True)
bar = wait_for("the bar along the bottom",
               lambda: next((w[0] for w in mapped_windows() if w[1:5] == bottom[:4]), None))
subprocess.run(["xdotool", "mousemove", "500", "1060"], check=True)
gone = wait_for("the bar to go", lambda: (lambda s: s if s and not s[4] else None)(window_state(bar)))
if gone[:4] != bottom[:4]:
    fail(f"the bar went only after it had left the bottom edge: {gone}")
# The pointer rests from here on.
wait_for("the bar back at the right edge", lambda: window_state(bar) == right)
print("ok")
PY
