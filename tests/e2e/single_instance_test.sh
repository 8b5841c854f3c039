#!/usr/bin/env bash
# One copy per library. A second start on the same library ends at once,
# says that the program already runs and that it asked the running copy for
# its settings window, which comes forward; the first copy keeps running
# with the one tray icon. After the first copy is killed outright, a new
# start runs.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
source "$here/tray_host.sh"

fail() { echo "FAIL: $*"; cat "$E2E_TMP/app.log"; exit 1; }

e2e_empty_library
e2e_start_tray_host

e2e_start "$binary"
first=$APP_PID
[ -n "$(e2e_tray_icon)" ] || fail "no tray icon appeared"
[ "$(e2e_tray_icon_count)" = 1 ] || fail "$(e2e_tray_icon_count) tray icons"
# The animation window shows once every window is created: only then can
# the running copy bring its settings window forward (the tray icon comes
# first).
animation_window_shown() { python3 "$here/windows.py" | grep -q ' Morvallin$'; }
wait_for 100 animation_window_shown || fail "the animation window did not show"
e2e_settings_shown && fail "the settings window shows before the second start"

# The second start, as a second click on the menu entry would make it.
QT_QPA_PLATFORM=xcb "$binary" >"$E2E_TMP/second.log" 2>&1 &
second=$!
wait_for 100 bash -c "! kill -0 $second 2>/dev/null" || { kill "$second"; fail "the second start keeps running"; }
status=0
wait "$second" || status=$?
[ "$status" = 0 ] || fail "the second start ended with status $status: $(cat "$E2E_TMP/second.log")"
grep -q "already runs on the library .*; it was asked to show its settings window" "$E2E_TMP/second.log" ||
    fail "the second start says: $(cat "$E2E_TMP/second.log")"
wait_for 50 e2e_settings_shown || fail "the running copy's settings window was not brought forward"
kill -0 "$first" 2>/dev/null || fail "the first copy ended"
[ "$(e2e_tray_icon_count)" = 1 ] || fail "$(e2e_tray_icon_count) tray icons after the second start"
echo "ok: a second start ends with a message and shows the running copy's settings window"

# A copy that dies without its exit save leaves no lock behind.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
APP_PID=""
e2e_start "$binary"
[ -n "$(e2e_tray_icon)" ] || fail "no tray icon after the first copy was killed"
kill -0 "$APP_PID" 2>/dev/null || fail "the new start ended"
grep -q "already runs" "$E2E_TMP/app.log" && fail "the new start took itself for a second copy"
[ -f "$INSTALL_DIR/.lock" ] || fail "no lock file .lock in the library folder"
e2e_choose_exit_from_tray
e2e_wait_for_exit
echo "ok: after the first copy was killed, a new start runs and exits from its tray"
