#!/usr/bin/env bash
# The installer's part: a per-user install folder with "mult/", the demo pack
# imported, the language files next to the program, and the values
# "InstallPath", "language" and "Version" in the settings store when unset.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVALLIN_BUILD_DIR:-$root/build}
install_dir=${MORVALLIN_INSTALL_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/Morvallin/}
install_dir="${install_dir%/}/"
mkdir -p "$install_dir/mult"

# Language files lie in "Lang" next to the program.
mkdir -p "$build/Lang"
cp "$root"/resources/lang/*.ini "$build/Lang/" 2>/dev/null || true

store="${XDG_CONFIG_HOME:-$HOME/.config}/Morvallin.conf"
mkdir -p "$(dirname "$store")"
python3 "$root/scripts/settings_store.py" "$store" InstallPath "$install_dir"
python3 "$root/scripts/settings_store.py" "$store" language "russian"
python3 "$root/scripts/settings_store.py" "$store" Version "1.0.0"

# The demo pack, its library entry and the playlist, on a first install only.
if [ -f "$build/demo/demo.wdlp" ] && [ ! -f "$install_dir/list.ini" ]; then
    cp "$build/demo/demo.wdlp" "$install_dir/mult/demo.wdlp"
    printf '[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Demo\r\npath=demo.wdlp\r\n' > "$install_dir/list.ini"
    printf 'Demo\r\n' > "$install_dir/playlist.txt"
fi
[ -f "$install_dir/playlist.txt" ] || : > "$install_dir/playlist.txt"
echo "$install_dir"
