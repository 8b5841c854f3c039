#!/usr/bin/env bash
# Under a right-to-left locale (Hebrew) Qt's own dialogs speak Hebrew, but
# the settings window keeps its left-to-right layout: a click at the left
# end of the transparency slider lowers the value, and a click at the left
# end of the update box, on its tick mark, ticks it. Mirrored, the slider's
# left end would be its maximum and the box's left end empty space beside
# its right-aligned text. The values are read from the exit save.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb_session.sh"
source "$here/tray_host.sh"

fail() { echo "FAIL: $*"; cat "$E2E_TMP/app.log"; exit 1; }

e2e_empty_library
e2e_start_tray_host

# Hebrew as the language of the user interface, which Qt takes from
# LANGUAGE itself. The C library's locale stays one that is installed: under
# a missing one Xlib would store the windows' names in the wrong encoding,
# and xdotool would not find them by name.
unset LC_ALL LC_MESSAGES
export LANG=C.UTF-8
LANGUAGE=he e2e_start "$binary"
[ -n "$(e2e_tray_icon)" ] || fail "no tray icon appeared"
e2e_open_settings_from_tray

# The locale reached Qt: the colour dialog of "... Изменить цвет" has
# Qt's Hebrew title. Cancelled with Escape, the pointer over it.
e2e_click_in_settings 269 77
title='בחר צבע'
colour_dialog() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1; }
colour_dialog_shown() { [ -n "$(colour_dialog)" ]; }
wait_for 50 colour_dialog_shown || fail "no colour dialog titled \"$title\": Qt's texts are not Hebrew"
dialog=$(colour_dialog)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
sleep 0.3
xdotool key Escape
wait_for 50 bash -c "! xwininfo -id $dialog 2>/dev/null | grep -q IsViewable" || fail "the colour dialog stayed open"

# Page "Общие". The slider spans x 131 to 404 of the window, at 200 of 0 to
# 255: a click near its left end takes a step towards that end. The update
# box starts at x 122, its tick mark at the left. The program handles the
# clicks before the tray menu's, which come after them.
e2e_click_in_settings 135 45
e2e_click_in_settings 131 130

e2e_choose_exit_from_tray
e2e_wait_for_exit
config=$(tr -d '\r' <"$INSTALL_DIR/config.ini")
transparent=$(sed -n 's/^transparent=//p' <<<"$config")
update=$(sed -n 's/^update=//p' <<<"$config")
[ -n "$transparent" ] && [ "$transparent" -lt 200 ] ||
    fail "a click at the slider's left end set the transparency to $transparent, not below 200: the slider is mirrored"
[ "$update" = "-1" ] || fail "a click at the update box's left end left it at \"$update\": the box is mirrored"
echo "ok: Qt's dialogs in Hebrew; the slider and the update box keep their left-to-right layout"
