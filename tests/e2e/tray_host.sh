# Sourced by end-to-end tests after xvfb_session.sh: a tray host on the
# private X server, and the tray menu driven as a person drives it. The test
# defines fail().

# Starts trayer at the top right; it is stopped with the session.
e2e_start_tray_host() {
    trayer --edge top --align right --widthtype pixel --width 120 \
        --heighttype pixel --height 28 >"$E2E_TMP/trayer.log" 2>&1 &
    TRAYER_PID=$!
    trap 'kill $TRAYER_PID 2>/dev/null || true; e2e_cleanup' EXIT
    sleep 0.5
}

# Prints the position "+x+y" of each tray icon of the program (or of a test
# build of it, "morvallin_..."), one a line: its windows inside the tray's
# panel. Their size is that of a tray slot, square: other windows of the
# program (the walking character) must not be taken for one.
e2e_tray_icons() {
    xwininfo -root -tree | awk '/"Morvallin": \("morvallin(_[a-z_]+)?"/ {
        for (i = 1; i <= NF; i++) if ($i ~ /^(22|24|26|28)x(22|24|26|28)\+/) { print $NF; next } }'
}
e2e_tray_icon_count() { e2e_tray_icons | wc -l; }

# Prints the tray icon's position "+x+y"; nothing when none appears within
# ten seconds.
e2e_tray_icon() {
    local icon=""
    for _ in $(seq 100); do
        icon=$(e2e_tray_icons)
        [ -n "$icon" ] && break
        sleep 0.1
    done
    echo "${icon%%$'\n'*}"
}

# Right-clicks the icon, then walks the menu with the key given ("Down" to
# the first item, "Up" to the last) and chooses that item.
e2e_choose_from_tray() {
    local icon ix iy
    icon=$(e2e_tray_icon)
    [ -n "$icon" ] || fail "no tray icon appeared"
    read -r ix iy < <(echo "$icon" | sed -E 's/\+([0-9-]+)\+([0-9-]+)/\1 \2/')
    xdotool mousemove $((ix + 8)) $((iy + 8)) click 3
    sleep 0.5
    xdotool key "$1" Return
}

# The menu's first item: "Настройки". Sets E2E_SETTINGS to the settings
# window once it shows.
e2e_open_settings_from_tray() {
    e2e_choose_from_tray Down
    E2E_SETTINGS=""
    wait_for 50 e2e_settings_shown || fail "the settings window did not open"
    E2E_SETTINGS=$(xdotool search --onlyvisible --name '^Настройки$' 2>/dev/null | head -1)
}
e2e_settings_shown() { xdotool search --onlyvisible --name '^Настройки$' >/dev/null 2>&1; }

# Clicks at a point of the settings window that e2e_open_settings_from_tray
# found, given in the window's own coordinates; further arguments are
# options of xdotool's click (--repeat 2 for a double click).
# Usage: e2e_click_in_settings X Y [OPTION...]
e2e_click_in_settings() {
    eval "$(xdotool getwindowgeometry --shell "$E2E_SETTINGS")"
    xdotool mousemove $((X + $1)) $((Y + $2)) click "${@:3}" 1
    sleep 0.3
}

# Page "Плей-лист" of the settings window, then "+": sets E2E_FILE_DIALOG to
# the file dialog once it shows.
e2e_open_file_dialog_of_plus() {
    e2e_click_in_settings 30 22
    e2e_click_in_settings 127 195
    e2e_wait_for_file_dialog "$E2E_SETTINGS" || fail "the file dialog did not open"
}

# The menu's last item: "Выход".
e2e_choose_exit_from_tray() { e2e_choose_from_tray Up; }

# Waits for the program to end, which must be with code 0: up to $1 tenths
# of a second (100 unless given); $2 says what a program still running means.
e2e_wait_for_exit() {
    local tenths=${1:-100} still_running=${2:-"the program did not exit"} status=""
    for _ in $(seq "$tenths"); do
        if ! kill -0 "$APP_PID" 2>/dev/null; then
            wait "$APP_PID" && status=0 || status=$?
            APP_PID=""
            break
        fi
        sleep 0.1
    done
    [ -n "$status" ] || fail "$still_running"
    [ "$status" = 0 ] || fail "exit code $status"
}
