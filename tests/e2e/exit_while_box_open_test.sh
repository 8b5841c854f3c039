#!/usr/bin/env bash
# Exit from the tray menu while error boxes are open. The playlist names a
# pack that cannot load, so the animation window's creation shows the error
# box while start-up waits on it; "Выход" from the tray icon's menu must
# still end the program with its exit save. A second run lets the animation
# step fail at every tick, answers the boxes, and exits the same way.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
source "$here/tray_host.sh"

fail() { echo "FAIL: $*"; cat "$E2E_TMP/app.log"; exit 1; }

e2e_start_tray_host

# Program windows that are dialogs, as "id x y width height" lines.
dialogs() {
    python3 - "$here" <<'PY'
import subprocess, sys
sys.path.insert(0, sys.argv[1])
from windows import mapped_windows
for wid, x, y, w, h, _ in mapped_windows():
    kind = subprocess.run(["xprop", "-id", wid, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout
    if "DIALOG" in kind:
        print(wid, x, y, w, h)
PY
}

wait_for_dialogs() {  # at least $1 dialogs
    for _ in $(seq 150); do
        [ "$(dialogs | wc -l)" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

check_saved() {
    local expected actual
    expected=$(printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' | od -An -c)
    actual=$(od -An -c "$INSTALL_DIR/config.ini")
    [ "$expected" = "$actual" ] || fail "config.ini saved as: $actual"
    expected=$(printf 'Broken\r\n' | od -An -c)
    actual=$(od -An -c "$INSTALL_DIR/playlist.txt")
    [ "$expected" = "$actual" ] || fail "playlist.txt saved as: $actual"
}

start_broken() {
    # A library index that is garbage: the playlist's pack has no archive.
    printf '\x00\x01garbage\r\n[conf\r\n' >"$INSTALL_DIR/list.ini"
    printf 'Broken\r\n' >"$INSTALL_DIR/playlist.txt"
    printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' >"$INSTALL_DIR/config.ini"
    e2e_register
    e2e_start "$binary"
}

# 1. The creation's box holds start-up; exit from the tray all the same.
start_broken
wait_for_dialogs 1 || fail "the creation's error box did not appear"
rm "$INSTALL_DIR/config.ini" "$INSTALL_DIR/playlist.txt"
e2e_choose_exit_from_tray
e2e_wait_for_exit
check_saved
echo "ok: exit from the tray menu while start-up waits on an error box"

# 2. While the creation's box waits, the step fails at every tick (the
#    first state's image is missing): its error waits, one box at a time.
#    Once the creation's box is answered, the step's box shows; answered, the
#    next failure opens one box again, and no more. Exit from the tray with
#    that box open.
start_broken
wait_for_dialogs 1 || fail "the creation's error box did not appear"
sleep 3  # thirty steps
count=$(dialogs | wc -l)
[ "$count" = 1 ] || fail "$count error boxes open after thirty failing steps"
for _ in 1 2; do
    boxes=$(dialogs)
    [ -n "$boxes" ] || break
    read -r _ bx by bw bh <<<"$boxes"
    xdotool mousemove $((bx + bw - 53)) $((by + bh - 24)) click 1  # its OK button
    sleep 0.3
done
sleep 2
count=$(dialogs | wc -l)
[ "$count" = 1 ] || fail "$count error boxes open after the answers and twenty failing steps"
rm "$INSTALL_DIR/config.ini" "$INSTALL_DIR/playlist.txt"
e2e_choose_exit_from_tray
e2e_wait_for_exit
check_saved
echo "ok: exit from the tray menu while the step's error box is open; one box at a time"
