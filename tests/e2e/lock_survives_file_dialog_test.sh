#!/usr/bin/env bash
# The lock on ".lock" outlives the file dialog. The dialog of "+" opens in
# the working folder; started in the library folder, the program shows the
# library's files there, and Qt opens and closes each of them, ".lock" too,
# to learn its type. A second start afterwards must still find the running
# copy: it ends at once with the message, and the first copy keeps running
# with the one tray icon.
set -euo pipefail
binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
source "$here/tray_host.sh"

fail() { echo "FAIL: $*"; cat "$E2E_TMP/app.log"; exit 1; }

e2e_empty_library
e2e_start_tray_host

cd "$INSTALL_DIR"
e2e_start "$binary"
first=$APP_PID
[ -n "$(e2e_tray_icon)" ] || fail "no tray icon appeared"
sleep 1

e2e_open_settings_from_tray
# The file dialog of "+" on the library folder.
e2e_open_file_dialog_of_plus
dialog=$E2E_FILE_DIALOG
# The dialog reads the folder in the background: time to look at each file.
sleep 2
xdotool key Escape
dialog_closed() { ! xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable; }
wait_for 50 dialog_closed || fail "the file dialog stayed open after Escape"

QT_QPA_PLATFORM=xcb "$binary" >"$E2E_TMP/second.log" 2>&1 &
second=$!
wait_for 100 bash -c "! kill -0 $second 2>/dev/null" || {
    kill "$second"
    fail "the second start keeps running: the lock was lost"
}
status=0
wait "$second" || status=$?
[ "$status" = 0 ] || fail "the second start ended with status $status: $(cat "$E2E_TMP/second.log")"
grep -q "already runs on the library .*; it was asked to show its settings window" "$E2E_TMP/second.log" ||
    fail "the second start says: $(cat "$E2E_TMP/second.log")"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
[ "$(e2e_tray_icon_count)" = 1 ] || fail "$(e2e_tray_icon_count) tray icons after the second start"

e2e_choose_exit_from_tray
e2e_wait_for_exit
echo "ok: after the file dialog showed the library folder, a second start still ends at once"
