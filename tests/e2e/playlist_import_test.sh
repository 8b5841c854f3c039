#!/usr/bin/env bash
# Drives the settings window of the real program from outside, as a user
# would: opens it from the tray menu, switches to "Плей-лист", imports the
# demo pack with "+" and the file dialog, moves it into the active list and
# watches "playlist.txt" follow and the pack start playing, moves it back,
# removes it with "−" and checks that "list.ini" loses its section. Exits
# through the tray menu and checks that no other file was written.
set -euo pipefail
binary=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"

packs="$E2E_TMP/packs"
mkdir -p "$packs"
cp "$(dirname "$binary")/demo/demo.wdlp" "$packs/demo.wdlp"
e2e_empty_library

source "$here/tray_host.sh"
e2e_start_tray_host
# The file dialog opens in the working folder: the folder of the packs.
cd "$packs"
# Messages in Russian: Qt's own dialogs speak Russian too.
LANGUAGE=ru e2e_start "$binary"

fail() { echo "FAIL: $*"; cat "$E2E_TMP/app.log"; exit 1; }
config_files() { (cd "$XDG_CONFIG_HOME" && find . -type f | sort); }
files_before=$(config_files)

[ -n "$(e2e_tray_icon)" ] || fail "no tray icon appeared"
sleep 1

# Tray menu, first item: the settings window.
e2e_open_settings_from_tray

# "+" on page "Плей-лист": the file dialog opens in the packs' folder; the
# file name is typed.
e2e_open_file_dialog_of_plus
dialog=$E2E_FILE_DIALOG
title=$(xdotool getwindowname "$dialog")
[ "$title" = "Открыть" ] || fail "the file dialog's title is \"$title\", not Russian"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.3
xdotool type --delay 30 "demo.wdlp"
sleep 0.5
imported() { grep -q $'^project_name=Demo\r$' "$INSTALL_DIR/list.ini"; }
dialog_open() { xwininfo -id "$dialog" 2>/dev/null | grep -q IsViewable; }
# A completion list may take the first Return. Another Return goes only to
# a dialog that is still open after a generous wait: one sent while a slow
# import runs would reach the dialog again once it is done.
for _ in 1 2 3; do
    imported || ! dialog_open || xdotool key Return
    wait_for 50 imported && break
done
imported || fail "the pack was not imported: $(cat "$INSTALL_DIR/list.ini")"
[ -f "$INSTALL_DIR/mult/demo.wdlp" ] || fail "the pack was not copied into mult/"
wait_for 30 bash -c "! xwininfo -id $dialog 2>/dev/null | grep -q IsViewable" || fail "the file dialog stayed open"

# The name in "Доступные", selected, then "→" into "Действующие". Under
# load a click can come before the window is ready for it: the pair is sent
# again while the name has not moved (the button is off without a selection).
rm -rf "$INSTALL_DIR/files"
moved() { grep -qx $'Demo\r' "$INSTALL_DIR/playlist.txt"; }
for _ in 1 2 3; do
    e2e_click_in_settings 130 29
    e2e_click_in_settings 254 100
    wait_for 30 moved && break
done
moved || fail "playlist.txt after the move: $(od -c "$INSTALL_DIR/playlist.txt")"
wait_for 20 test -f "$INSTALL_DIR/files/config.ini" || fail "the pack did not start within about a second"

# It plays: the animation window walks.
python3 - "$here" <<'PY' || fail "the pack does not play"
import sys, time
sys.path.insert(0, sys.argv[1])
from windows import mapped_windows
def sprites():
    return {(x, y) for _, x, y, w, h, _ in mapped_windows()
            if (w, h) not in ((1920, 40), (40, 1080), (438, 229)) and w > 1 and h > 1}
first = sprites()
time.sleep(1.0)
second = sprites()
if not first or not second or first == second:
    print("animation window positions:", first, second)
    sys.exit(1)
PY

# "←" back to "Доступные": an empty playlist.
e2e_click_in_settings 295 29
e2e_click_in_settings 254 69
wait_for 20 test ! -s "$INSTALL_DIR/playlist.txt" || fail "playlist.txt not emptied"

# "−" with the name selected: its section goes.
e2e_click_in_settings 130 29
e2e_click_in_settings 163 195
removed() { ! grep -q 'project' "$INSTALL_DIR/list.ini"; }
wait_for 20 removed || fail "list.ini after the removal: $(cat "$INSTALL_DIR/list.ini")"
grep -q $'^col=0\r$' "$INSTALL_DIR/list.ini" || fail "col not lowered: $(cat "$INSTALL_DIR/list.ini")"
[ -f "$INSTALL_DIR/mult/demo.wdlp" ] || fail "the pack file left mult/"

# Exit from the tray menu: nothing new in the configuration folder.
e2e_choose_exit_from_tray
e2e_wait_for_exit
files_after=$(config_files)
[ "$files_before" = "$files_after" ] || fail "files written to the configuration folder: $files_after"
echo "ok: imported, played, moved back, removed; nothing else written"
