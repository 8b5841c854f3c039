#!/usr/bin/env bash
# X servers that refuse clients, played by a proxy in front of the private
# server (refusing_x_proxy.py), which the tools of the test reach directly.
#
# A server that resets when its last client has left (Xvfb and Xorg without
# -noreset, as xvfb-run starts them) refuses clients while it resets; here
# the reset lasts two seconds, so a start that leaves the server without a
# client between the display check and Qt's connection fails every time.
# Five starts must show the program's window, with no reset and no refused
# client meanwhile, and end with status 0 on SIGTERM.
#
# A server that takes one client answers the display check and refuses Qt's
# connection: the program must end with status 1 and the check's line, not
# with Qt's abort.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
source "$here/tray_host.sh"

fail() { echo "FAIL: $*"; cat "$E2E_TMP/app.log" "$PROXY_LOG" 2>/dev/null; exit 1; }

PROXY_PIDS=()
trap 'kill "${PROXY_PIDS[@]}" 2>/dev/null || true; e2e_cleanup' EXIT

# Starts a proxy in front of the private server with the options given; sets
# PROXY_LOG, its log, and PROXY_DISPLAY, the display it is.
start_proxy() {
    PROXY_LOG=$(mktemp "$E2E_TMP/proxy.XXXXXX")
    python3 "$here/refusing_x_proxy.py" "/tmp/.X11-unix/X${DISPLAY#:}" "$@" >"$PROXY_LOG" 2>&1 &
    PROXY_PIDS+=($!)
    wait_for 100 grep -q . "$PROXY_LOG" || fail "the proxy did not start"
    PROXY_DISPLAY=":$(head -1 "$PROXY_LOG")"
    [[ $PROXY_DISPLAY =~ ^:[0-9]+$ ]] || fail "the proxy did not start"
}
proxy_events_since() { tail -n +"$(($1 + 1))" "$PROXY_LOG"; }
proxy_accepting() { [ "$(grep -c '^reset' "$PROXY_LOG")" = "$(grep -c '^accepting' "$PROXY_LOG")" ]; }
program_window_shown() { [ -n "$(python3 "$here/windows.py")" ]; }
window_shown_or_program_ended() { program_window_shown || ! kill -0 "$APP_PID" 2>/dev/null; }

cp "$(dirname "$binary")/demo/demo.wdlp" "$INSTALL_DIR/mult/demo.wdlp"
printf '[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Demo\r\npath=demo.wdlp\r\n' >"$INSTALL_DIR/list.ini"
printf 'Demo\r\n' >"$INSTALL_DIR/playlist.txt"
printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' >"$INSTALL_DIR/config.ini"
e2e_register

start_proxy --reset-seconds 2
for start in 1 2 3 4 5; do
    # The reset after the previous run's end is over.
    wait_for 100 proxy_accepting || fail "start $start: the proxy stays in its reset"
    before=$(wc -l <"$PROXY_LOG")
    DISPLAY=$PROXY_DISPLAY e2e_start "$binary"
    wait_for 150 window_shown_or_program_ended || true
    if ! kill -0 "$APP_PID" 2>/dev/null; then
        wait "$APP_PID" && status=0 || status=$?
        APP_PID=""
        fail "start $start: the program ended with status $status"
    fi
    program_window_shown || fail "start $start: no window of the program appeared"
    # The check's connection, then Qt's, both open; never a client refused
    # nor the server left without one.
    events=$(proxy_events_since "$before")
    [ "$(head -2 <<<"$events")" = $'open 1\nopen 2' ] ||
        fail "start $start: the check's and Qt's connections were not open together: $events"
    ! grep -qx 'reset\|refused' <<<"$events" || fail "start $start: the server was left or refused a client: $events"
    kill -TERM "$APP_PID"
    e2e_wait_for_exit
    echo "ok: start $start on a resetting server"
done

start_proxy --max-clients 1
status=0
DISPLAY=$PROXY_DISPLAY QT_QPA_PLATFORM=xcb timeout 60 "$binary" >"$E2E_TMP/app.log" 2>&1 || status=$?
[ "$status" = 1 ] || fail "on a full server: exit status $status, not 1"
{ grep -qx 'open 1' "$PROXY_LOG" && grep -qx 'refused' "$PROXY_LOG"; } ||
    fail "the display check was not answered, or Qt's connection not refused"
tail -1 "$E2E_TMP/app.log" | grep -q '^Morvallin: there is no X display' || fail "the last line is not the check's"
! grep -q 'Reinstalling' "$E2E_TMP/app.log" || fail "Qt's message for its abort is shown"
echo "ok: a server that refuses Qt's connection ends the program with status 1 and the check's line"
