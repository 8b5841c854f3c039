# Sourced by the end-to-end tests: starts a private X server (1920x1080)
# and a private home, settings store and install folder; cleans up on exit.
set -euo pipefail

E2E_TMP=$(mktemp -d /tmp/morvallin-e2e.XXXXXX)
export HOME="$E2E_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config"
export XDG_DATA_HOME="$HOME/.local/share"
export XDG_RUNTIME_DIR="$E2E_TMP/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
INSTALL_DIR="$XDG_DATA_HOME/Morvallin/"
mkdir -p "$INSTALL_DIR/mult"

# -displayfd lets the server pick a free display itself, so test runs that
# start at the same time never race for one number.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1920x1080x24 -noreset -nolisten tcp >"$E2E_TMP/xvfb.log" 2>&1 &
XVFB_PID=$!
display=""
read -r -t 10 -u "$display_fd" display || true
exec {display_fd}<&-
[ -n "$display" ] || { echo "Xvfb did not start"; cat "$E2E_TMP/xvfb.log"; exit 1; }
export DISPLAY=":$display"
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; cat "$E2E_TMP/xvfb.log"; exit 1; }

APP_PID=""
e2e_cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$APP_PID" ] && wait "$APP_PID" 2>/dev/null || true
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

# Writes the settings store the installer would write.
e2e_register() {
    printf '[General]\nInstallPath=%s\nlanguage=russian\nVersion=1.0.0\n' "$INSTALL_DIR" \
        >"$XDG_CONFIG_HOME/Morvallin.conf"
}

# A registered library without packs: an empty playlist and a red bar at
# opacity 200.
e2e_empty_library() {
    printf '[conf]\r\ncol=0\r\n' >"$INSTALL_DIR/list.ini"
    : >"$INSTALL_DIR/playlist.txt"
    printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' >"$INSTALL_DIR/config.ini"
    e2e_register
}

# Packs the files of a folder into "mult/<file>" and makes it the library's
# one pack and the whole playlist, with a red bar at opacity 200.
# Usage: e2e_install_pack NAME FILE FOLDER ENTRY...
e2e_install_pack() {
    local name=$1 file=$2 folder=$3
    shift 3
    python3 - "$folder" "$INSTALL_DIR/mult/$file" "$@" <<'PY'
import sys, zipfile
src, dst, *names = sys.argv[1:]
with zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as z:
    for name in names:
        z.write(f"{src}/{name}", name)
PY
    printf '[conf]\r\ncol=1\r\n[project1]\r\nproject_name=%s\r\npath=%s\r\n' "$name" "$file" >"$INSTALL_DIR/list.ini"
    printf '%s\r\n' "$name" >"$INSTALL_DIR/playlist.txt"
    printf '[config]\r\ncolor=255\r\ntransparent=200\r\nupdate=0\r\n' >"$INSTALL_DIR/config.ini"
}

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

# Waits up to five seconds for a dialog of Qt's file dialog's size to show
# beside the window given (the settings window) and sets E2E_FILE_DIALOG to it.
# Usage: e2e_wait_for_file_dialog OWNER_WINDOW
e2e_wait_for_file_dialog() {
    local owner=$1
    E2E_FILE_DIALOG=""
    for _ in $(seq 50); do
        E2E_FILE_DIALOG=$(xdotool search --onlyvisible --name '.' 2>/dev/null | while read -r id; do
            [ "$id" = "$owner" ] && continue
            eval "$(xdotool getwindowgeometry --shell "$id")"
            [ "$WIDTH" -gt 300 ] && [ "$WIDTH" -lt 1920 ] && [ "$HEIGHT" -gt 200 ] && echo "$id"
        done | head -1 || true)
        [ -n "$E2E_FILE_DIALOG" ] && return 0
        sleep 0.1
    done
    return 1
}

# A 64 x 64 GIF of two frames: a red square from (8, 8) to (55, 55) on the
# colour key, which the program shows see-through.
# Usage: e2e_red_square_gif FILE
e2e_red_square_gif() {
    convert -size 64x64 "xc:rgb(240,240,240)" -fill "rgb(255,0,0)" -draw "rectangle 8,8,55,55" "$1.frame.gif"
    convert -delay 10 -loop 0 "$1.frame.gif" "$1.frame.gif" "$1"
    rm "$1.frame.gif"
}

# Starts the program in the background.
e2e_start() {
    QT_QPA_PLATFORM=xcb "$1" >"$E2E_TMP/app.log" 2>&1 &
    APP_PID=$!
}
