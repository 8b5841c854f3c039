# Sourced by end-to-end tests after tray_host.sh: the settings window opened
# from the tray menu and clicked at points of its own. The test defines fail().

# Waits up to $1 tenths of a second for the command to succeed.
wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Opens the settings window with the tray menu's first item and sets
# SETTINGS (its id), wx and wy (its position).
e2e_open_settings() {
    e2e_choose_from_tray Down
    SETTINGS=""
    for _ in $(seq 50); do
        SETTINGS=$(xdotool search --onlyvisible --name '^Настройки$' 2>/dev/null | head -1 || true)
        [ -n "$SETTINGS" ] && break
        sleep 0.1
    done
    [ -n "$SETTINGS" ] || fail "the settings window did not open"
    eval "$(xdotool getwindowgeometry --shell "$SETTINGS")"
    wx=$X
    wy=$Y
}

# Clicks at a point of the settings window.
click_at() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; sleep 0.3; }
