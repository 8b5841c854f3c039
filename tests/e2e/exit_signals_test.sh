#!/usr/bin/env bash
# A session's end (SIGTERM, SIGHUP) and Ctrl-C (SIGINT) save as "Выход"
# does. For each signal: the program starts, the update box is ticked in the
# settings window, the saved files are removed, and the signal must end the
# program with status 0 after the exit save has written both files anew,
# with the tick.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
source "$here/tray_host.sh"

fail() { echo "FAIL: $*"; cat "$E2E_TMP/app.log"; exit 1; }

cp "$(dirname "$binary")/demo/demo.wdlp" "$INSTALL_DIR/mult/demo.wdlp"
printf '[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Demo\r\npath=demo.wdlp\r\n' >"$INSTALL_DIR/list.ini"
e2e_register
e2e_start_tray_host

# A small square of the screen as text, to see a click take effect.
pixels() { import -window root -crop "16x16+$1+$2" rgb:- | od -An -tx1 | md5sum; }

for signal in TERM INT HUP; do
    printf 'Demo\r\n' >"$INSTALL_DIR/playlist.txt"
    printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' >"$INSTALL_DIR/config.ini"
    # With job control the program does not inherit the ignored SIGINT of a
    # script's background job, as a program started from a terminal does not.
    set -m
    e2e_start "$binary"
    set +m
    [ -n "$(e2e_tray_icon)" ] || fail "no tray icon appeared"

    e2e_open_settings_from_tray
    eval "$(xdotool getwindowgeometry --shell "$E2E_SETTINGS")"
    # The update box of the first page, with its tick mark.
    bx=$((X + 124)) by=$((Y + 122))
    before=$(pixels "$bx" "$by")
    xdotool mousemove $((bx + 7)) $((by + 8)) click 1
    changed() { [ "$(pixels "$bx" "$by")" != "$before" ]; }
    wait_for 50 changed || fail "the update box did not change"

    rm "$INSTALL_DIR/config.ini" "$INSTALL_DIR/playlist.txt"
    kill -s "$signal" "$APP_PID"
    e2e_wait_for_exit

    expected=$(printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=-1\r\n' | od -An -c)
    actual=$(od -An -c "$INSTALL_DIR/config.ini" 2>/dev/null || true)
    [ "$expected" = "$actual" ] || fail "SIG$signal: config.ini saved as: $actual"
    expected=$(printf 'Demo\r\n' | od -An -c)
    actual=$(od -An -c "$INSTALL_DIR/playlist.txt" 2>/dev/null || true)
    [ "$expected" = "$actual" ] || fail "SIG$signal: playlist.txt saved as: $actual"
    echo "ok: SIG$signal ends the program with status 0 after the exit save"
done
