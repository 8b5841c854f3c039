#!/usr/bin/env bash
# Removes what scripts/install.sh put in place for this user: the program
# and its language files, the link in ~/.local/bin, the menu entry and the
# icon. The library (packs, playlist, settings) and the settings store stay,
# so installing again finds them; with --purge they go too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/install_paths.sh"
purge=false
case "${1:-}" in
    "") ;;
    --purge) purge=true ;;
    *) echo "usage: $0 [--purge]   (--purge also removes the library and the settings store)" >&2; exit 2 ;;
esac

remove() {
    if [ -e "$1" ] || [ -L "$1" ]; then
        rm -rf -- "$1"
        echo "  removed $1"
    fi
}

# A running copy saves into the library when it exits: with the library
# gone that save fails, so it is to be closed first.
installed_copy_runs() {
    local pid exe
    for pid in $(pgrep -u "$(id -u)" -x morvallin 2>/dev/null); do
        exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
        [ "${exe% (deleted)}" = "$program" ] && return 0
    done
    return 1
}
if $purge && installed_copy_runs; then
    echo "Morvallin is running: choose \"Выход\" in its tray icon's menu first, then run this again." >&2
    exit 1
fi
echo "Uninstalling Morvallin for this user:"
# The link only when it is the installer's, never a program of that name
# that the user put there.
if [ -L "$command_link" ] && [ "$(readlink "$command_link")" = "$program" ]; then
    remove "$command_link"
elif [ -e "$command_link" ]; then
    echo "  kept $command_link: it is not the installer's link"
fi
remove "$program_dir"
remove "$desktop_entry"
remove "$icon_file"

if ! $purge; then
    echo "Kept the library and the settings store; bash scripts/uninstall.sh --purge removes them."
    exit 0
fi
library=""
[ -f "$store" ] && library=$(python3 "$root/scripts/settings_store.py" "$store" InstallPath)
# Only the names that the program keeps in the library folder: the folder is
# the user's choice and may hold other files.
case "$library" in
    /?*)
        for name in mult TEMP files config.ini list.ini playlist.txt; do
            remove "${library%/}/$name"
        done
        rmdir -- "$library" 2>/dev/null && echo "  removed $library"
        ;;
esac
remove "$store"
