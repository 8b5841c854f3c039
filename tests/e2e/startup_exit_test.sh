#!/usr/bin/env bash
# Starts the real program with a valid install folder next to a tray host,
# checks that it shows no error box, then chooses "Выход" from the tray
# icon's menu and checks the exit code and the bytes saved at exit.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"

# The demo pack, registered twice, and a playlist that names both entries.
cp "$(dirname "$binary")/demo/demo.wdlp" "$INSTALL_DIR/mult/demo.wdlp"
cp "$(dirname "$binary")/demo/demo.wdlp" "$INSTALL_DIR/mult/demo2.wdlp"
printf '[conf]\r\ncol=2\r\n[project1]\r\nproject_name=Demo\r\npath=demo.wdlp\r\n[project2]\r\nproject_name=Demo\r\npath=demo2.wdlp\r\n' >"$INSTALL_DIR/list.ini"
printf 'Demo\r\nDemo\r\n' >"$INSTALL_DIR/playlist.txt"
printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' >"$INSTALL_DIR/config.ini"
e2e_register

trayer --edge top --align right --widthtype pixel --width 120 \
    --heighttype pixel --height 28 >"$E2E_TMP/trayer.log" 2>&1 &
TRAYER_PID=$!
trap 'kill $TRAYER_PID 2>/dev/null || true; e2e_cleanup' EXIT
sleep 0.5
e2e_start "$binary"

fail() { echo "FAIL: $*"; cat "$E2E_TMP/app.log"; exit 1; }

# Wait for the tray icon: a window of the program inside the tray's panel.
icon=""
for _ in $(seq 100); do
    icon=$(xwininfo -root -tree | awk '/"Morvallin": \("morvallin"/ && $0 ~ /22x|24x|26x|28x/ {print $NF; exit}')
    [ -n "$icon" ] && break
    sleep 0.1
done
[ -n "$icon" ] || fail "no tray icon appeared"
sleep 1

# No error box: none of the program's mapped windows is a dialog.
python3 - "$here" <<'PY' || fail "an error box is shown"
import subprocess, sys
sys.path.insert(0, sys.argv[1])
from windows import mapped_windows
for wid, x, y, w, h, _ in mapped_windows():
    kind = subprocess.run(["xprop", "-id", wid, "_NET_WM_WINDOW_TYPE"],
                          capture_output=True, text=True).stdout
    if "DIALOG" in kind:
        print(f"dialog {w}x{h} at ({x},{y})")
        sys.exit(1)
PY

# Right-click the icon, then the last item of the menu: "Выход".
read -r ix iy < <(echo "$icon" | sed -E 's/\+([0-9-]+)\+([0-9-]+)/\1 \2/')
xdotool mousemove $((ix + 8)) $((iy + 8)) click 3
sleep 0.5
xdotool key Up Return

status=""
for _ in $(seq 100); do
    if ! kill -0 "$APP_PID" 2>/dev/null; then
        wait "$APP_PID" && status=0 || status=$?
        APP_PID=""
        break
    fi
    sleep 0.1
done
[ -n "$status" ] || fail "the program did not exit"
[ "$status" = 0 ] || fail "exit code $status"

expected_config=$(printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' | od -An -c)
actual_config=$(od -An -c "$INSTALL_DIR/config.ini")
[ "$expected_config" = "$actual_config" ] || fail "config.ini saved as: $actual_config"
expected_playlist=$(printf 'Demo\r\nDemo\r\n' | od -An -c)
actual_playlist=$(od -An -c "$INSTALL_DIR/playlist.txt")
[ "$expected_playlist" = "$actual_playlist" ] || fail "playlist.txt saved as: $actual_playlist"
echo "ok: no error box, exit code 0, settings and playlist saved"
