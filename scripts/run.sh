#!/usr/bin/env bash
# Sets up the machine, builds the program and its demo pack, installs them
# for this user and starts the program; on a virtual X server when there is
# no display. The build's full output goes to a log file.
#   --no-build   skips set-up and build: installs and starts what the build
#                folder holds
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVALLIN_BUILD_DIR:-$root/build}
source "$root/scripts/install_paths.sh"
case "${1:-}" in
    "") build_first=true ;;
    --no-build) build_first=false ;;
    *) echo "usage: $0 [--no-build]" >&2; exit 2 ;;
esac

if $build_first; then
    mkdir -p "$build"
    log=$build/run.log
    : >"$log"
    # Runs a step with its output in the log; on a terminal, the build's
    # "[done/all]" count is kept on the step's line.
    quietly() {
        local title=$1 status=0
        shift
        printf '%s...' "$title"
        "$@" 2>&1 | while IFS= read -r line; do
            printf '%s\n' "$line" >>"$log"
            if [ -t 1 ] && [[ $line =~ ^\[([0-9]+/[0-9]+)\] ]]; then
                printf '\r%s... %s ' "$title" "${BASH_REMATCH[1]}"
            fi
        done || status=$?
        local result="done."
        ((status)) && result="failed. The full log: $log"
        if [ -t 1 ]; then
            printf '\r%s... %s\033[K\n' "$title" "$result"
        else
            printf ' %s\n' "$result"
        fi
        if ((status)); then
            tail -n 15 "$log" | sed 's/^/  | /'
            exit "$status"
        fi
    }
    quietly "Checking the Debian packages" "$root/scripts/setup.sh"
    quietly "Building the program and its demo pack" "$root/scripts/build.sh" morvallin demo_pack
fi
MORVALLIN_BUILD_DIR=$build "$root/scripts/install.sh"
echo

# The program is started to show its windows: a platform that draws none
# (offscreen or minimal, which test and CI set-ups often export) is not passed
# on; a platform chosen for a real display is.
case "${QT_QPA_PLATFORM:-}" in
    offscreen* | minimal*) unset QT_QPA_PLATFORM ;;
esac

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "Morvallin is starting. To stop it, choose \"Выход\" in its tray icon's menu"
    echo "(that also saves the settings and the playlist), or press Ctrl-C here."
    exec "$program"
fi

# No display: a private X server of its own, which only this user's programs
# may reach (a cookie in a private file), and which goes when the program goes.
session=$(mktemp -d "${TMPDIR:-/tmp}/morvallin-run.XXXXXX")
app_pid="" xvfb_pid=""
stop() {
    trap - INT TERM EXIT
    for pid in $app_pid $xvfb_pid; do  # the program first, then its display
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$session"
}
trap stop EXIT
trap 'echo; echo "Stopping Morvallin and the virtual display."; stop; exit 130' INT TERM

export XAUTHORITY=$session/Xauthority
: >"$XAUTHORITY"
cookie=$(mcookie)
xauth -q add :0 . "$cookie"  # the server takes every cookie of its file
exec {display_fd}<> <(:)
# Its own session keeps a Ctrl-C from reaching it before the program ends.
setsid Xvfb -displayfd "$display_fd" -auth "$XAUTHORITY" -nolisten tcp -noreset \
    -screen 0 1920x1080x24 >"$session/xvfb.log" 2>&1 &
xvfb_pid=$!
display=""
read -r -t 30 -u "$display_fd" display || true
exec {display_fd}<&-
if [ -z "$display" ]; then
    echo "The virtual X server did not start:" >&2
    cat "$session/xvfb.log" >&2
    exit 1
fi
xauth -q add ":$display" . "$cookie"
export DISPLAY=":$display"

echo "No display found: Morvallin starts on a virtual X display ($DISPLAY) where"
echo "nothing is visible. Press Ctrl-C to stop it and the virtual display."
# The virtual display is an X server.
QT_QPA_PLATFORM=xcb "$program" &
app_pid=$!
status=0
wait "$app_pid" || status=$?
app_pid=""
exit "$status"
