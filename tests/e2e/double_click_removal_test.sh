#!/usr/bin/env bash
# A double click on "−" in the settings window of the real program removes
# exactly the selected pack: after the first click the list has no selected
# name, so the second click cannot reach the next one. Three packs; "Ants"
# goes to the active list first (which shows that the page takes clicks),
# then "Cats" is selected and "−" double-clicked; "Dogs" must stay, which a
# last move of "Dogs" to the active list shows once every earlier click has
# been handled.
set -euo pipefail
binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"

printf '[conf]\r\ncol=3\r\n' >"$INSTALL_DIR/list.ini"
n=0
for name in Ants Cats Dogs; do
    n=$((n + 1))
    printf '[project%d]\r\nproject_name=%s\r\npath=%s.wdlp\r\n' "$n" "$name" "$name" >>"$INSTALL_DIR/list.ini"
done
: >"$INSTALL_DIR/playlist.txt"
printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' >"$INSTALL_DIR/config.ini"
e2e_register

source "$here/tray_host.sh"
e2e_start_tray_host
e2e_start "$binary"

fail() { echo "FAIL: $*"; echo "list.ini:"; cat "$INSTALL_DIR/list.ini"; cat "$E2E_TMP/app.log"; exit 1; }
playlist_is() { [ "$(cat "$INSTALL_DIR/playlist.txt")" = "$(printf "$1")" ]; }

[ -n "$(e2e_tray_icon)" ] || fail "no tray icon appeared"
sleep 1
e2e_open_settings_from_tray
e2e_click_in_settings 30 22  # page "Плей-лист"

# The first available name into the active list, sent again while it has
# not moved (under load a click can come before the page is ready).
for _ in 1 2 3; do
    e2e_click_in_settings 130 29
    e2e_click_in_settings 254 100
    wait_for 30 playlist_is 'Ants\r\n' && break
done
playlist_is 'Ants\r\n' || fail "Ants did not move to the active list"

# "Cats", then a real double click on "−".
e2e_click_in_settings 130 29
e2e_click_in_settings 163 195 --repeat 2 --delay 60
wait_for 50 bash -c "! grep -q 'project_name=Cats' '$INSTALL_DIR/list.ini'" || fail "Cats was not removed"

# The first available name is still "Dogs": it follows "Ants".
e2e_click_in_settings 130 29
e2e_click_in_settings 254 100
wait_for 50 playlist_is 'Ants\r\nDogs\r\n' || fail "the double click removed more than Cats"
grep -q $'^project_name=Dogs\r$' "$INSTALL_DIR/list.ini" || fail "Dogs lost its section"
grep -q $'^col=2\r$' "$INSTALL_DIR/list.ini" || fail "col is not 2"

e2e_choose_exit_from_tray
e2e_wait_for_exit
echo "ok: a double click on the removal button removed one pack"
