#!/usr/bin/env bash
# Starts the real program with a valid install folder next to a tray host,
# checks that it shows no error box, then chooses "Выход" from the tray
# icon's menu and checks the exit code and the bytes saved at exit.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
source "$here/tray_host.sh"

# The demo pack, registered twice, and a playlist that names both entries.
cp "$(dirname "$binary")/demo/demo.wdlp" "$INSTALL_DIR/mult/demo.wdlp"
cp "$(dirname "$binary")/demo/demo.wdlp" "$INSTALL_DIR/mult/demo2.wdlp"
printf '[conf]\r\ncol=2\r\n[project1]\r\nproject_name=Demo\r\npath=demo.wdlp\r\n[project2]\r\nproject_name=Demo\r\npath=demo2.wdlp\r\n' >"$INSTALL_DIR/list.ini"
printf 'Demo\r\nDemo\r\n' >"$INSTALL_DIR/playlist.txt"
printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' >"$INSTALL_DIR/config.ini"
e2e_register

e2e_start_tray_host
e2e_start "$binary"

fail() { echo "FAIL: $*"; cat "$E2E_TMP/app.log"; exit 1; }

[ -n "$(e2e_tray_icon)" ] || fail "no tray icon appeared"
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

e2e_choose_exit_from_tray
e2e_wait_for_exit

expected_config=$(printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' | od -An -c)
actual_config=$(od -An -c "$INSTALL_DIR/config.ini")
[ "$expected_config" = "$actual_config" ] || fail "config.ini saved as: $actual_config"
expected_playlist=$(printf 'Demo\r\nDemo\r\n' | od -An -c)
actual_playlist=$(od -An -c "$INSTALL_DIR/playlist.txt")
[ "$expected_playlist" = "$actual_playlist" ] || fail "playlist.txt saved as: $actual_playlist"
echo "ok: no error box, exit code 0, settings and playlist saved"
