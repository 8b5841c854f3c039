# Sourced by end-to-end tests after tray_host.sh; the test defines fail().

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

# The menu's first item: "Настройки". Sets E2E_SETTINGS to the settings
# window once it shows.
e2e_open_settings_from_tray() {
    e2e_choose_from_tray Down
    E2E_SETTINGS=""
    wait_for 50 e2e_settings_shown || fail "the settings window did not open"
    E2E_SETTINGS=$(xdotool search --onlyvisible --name '^Настройки$' 2>/dev/null | head -1)
}
e2e_settings_shown() { xdotool search --onlyvisible --name '^Настройки$' >/dev/null 2>&1; }
