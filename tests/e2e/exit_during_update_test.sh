#!/usr/bin/env bash
# "Выход" while an update check receives its version file a byte a second:
# the transfer is aborted at once, the program ends with code 0 within a few
# seconds, and nothing is saved into the download folder or started.
#
# The program under test is the build whose update server is
# https://127.0.0.1:PORT, trusting the certificate at CA_FILE; this test
# makes that certificate and serves on that port. The check is started the
# way a user can: a first state whose x formula does not compile shows the
# hidden main window with its "Error compile" box, and its Button1 starts it.
# Usage: exit_during_update_test.sh BINARY PORT CA_FILE
set -euo pipefail
binary=$1
port=$2
ca_file=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
source "$here/tray_host.sh"

fail() {
    echo "FAIL: $*"
    echo "--- program:"; cat "$E2E_TMP/app.log"
    echo "--- server:"; cat "$E2E_TMP/server.err" 2>/dev/null || true
    echo "--- windows:"; xwininfo -root -tree 2>/dev/null | grep -i -e morvallin -e trayer || true
    exit 1
}

e2e_start_tray_host
SERVER_PID=""
trap '[ -n "$SERVER_PID" ] && kill $SERVER_PID 2>/dev/null; rm -f "$ca_file"
      kill $TRAYER_PID 2>/dev/null || true; e2e_cleanup' EXIT

# The server: a version file that names a newer installer, trickled, and the
# installer itself, which would leave a marker if it ever ran.
mkdir -p "$(dirname "$ca_file")"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
    -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 \
    -keyout "$E2E_TMP/server.key" -out "$ca_file" 2>/dev/null || fail "openssl could not make the certificate"
root="$E2E_TMP/server"
setup="$root/ru/downloads/setup"
mkdir -p "$setup"
marker="$E2E_TMP/installer-ran"
printf '#!/bin/sh\ntouch %s\n' "$marker" >"$setup/setup.sh"
md5=$(md5sum "$setup/setup.sh" | cut -d' ' -f1 | tr a-f A-F)
printf '[update]\r\nsetup_name=setup.sh\r\nver=9.9.9\r\nmd5=%s\r\n' "$md5" >"$setup/update.ver"
touch "$setup/update.ver.trickle"
log="$E2E_TMP/requests.log"
touch "$log"
exec {server_out}< <(exec python3 "$here/../updater/https_server.py" --port "$port" \
    --cert "$ca_file" --key "$E2E_TMP/server.key" --root "$root" --log "$log" 2>"$E2E_TMP/server.err")
SERVER_PID=$!
first=""
read -r -t 30 -u "$server_out" first || true
[ "$first" = "$port" ] || fail "the update server could not listen on 127.0.0.1:$port (taken by another program?)"

# A pack whose first state's x formula does not compile.
pack="$E2E_TMP/pack"
mkdir -p "$pack"
e2e_red_square_gif "$pack/1.gif"
cat >"$pack/config.ini" <<'INI'
[happy_end]
project_name=E2E
colimg=1
[config1]
x=maxleft-
y=200
speedX=0
speedY=0
SpeedGif=100
dlay=0
flag=1
limx=-1
limy=-1
INI
e2e_install_pack E2E e2e.wdlp "$pack" config.ini 1.gif
e2e_register
export TMP="$E2E_TMP/tmp"
unset TEMP
mkdir -p "$TMP"
e2e_start "$binary"

# Program windows as "id x y width height kind" lines.
windows() {
    python3 - "$here" <<'PY'
import subprocess, sys
sys.path.insert(0, sys.argv[1])
from windows import mapped_windows
for wid, x, y, w, h, _ in mapped_windows():
    kind = subprocess.run(["xprop", "-id", wid, "_NET_WM_WINDOW_TYPE"], capture_output=True, text=True).stdout
    print(wid, x, y, w, h, "dialog" if "DIALOG" in kind else "window")
PY
}
dialog() { windows | awk '$6 == "dialog"' | head -1; }
main_window() { windows | awk '$4 == 426 && $5 == 286 && $6 == "window" { print $1 }' | head -1; }
has_dialog() { [ -n "$(dialog)" ]; }
has_main_window() { [ -n "$(main_window)" ]; }

# The "Error compile" box, answered with its OK button; the main window stays.
wait_for 150 has_dialog || fail "no error box appeared: $(windows)"
wait_for 50 has_main_window || fail "the main window did not show: $(windows)"
read -r _ bx by bw bh _ <<<"$(dialog)"
xdotool mousemove $((bx + bw - 53)) $((by + bh - 24)) click 1
no_dialog() { ! has_dialog; }
wait_for 50 no_dialog || fail "the error box did not close: $(windows)"

# Button1 ("Скачать", at 224,40 75x25 in the layout) starts the check.
xdotool mousemove --window "$(main_window)" 261 52 click 1
version_requested() { grep -q '^/ru/downloads/setup/update.ver' "$log"; }
wait_for 300 version_requested || fail "the version file was never requested"
sleep 1  # a byte or so is under way

e2e_choose_exit_from_tray
chosen=$(date +%s%N)
e2e_wait_for_exit 50 "the program was still running 5 s after Выход (the trickle would take over a minute)"
took=$(( ($(date +%s%N) - chosen) / 1000000 ))
echo "the program ended ${took} ms after Выход"

saved=$(find "$TMP" -mindepth 1 2>/dev/null)
[ -z "$saved" ] || fail "saved at exit: $saved"
[ ! -e "$marker" ] || fail "the installer ran"
requests=$(cut -f1 "$log")
[ "$requests" = /ru/downloads/setup/update.ver ] || fail "requests: $requests"
echo "ok: Выход during a trickled version file ends the program at once with nothing saved or started"
