#!/usr/bin/env bash
# Installs the built program for this user as Linux desktop programs are:
# the program with its language files in ~/.local/lib/morvallin, a link to it
# in ~/.local/bin, a menu entry and an icon under ~/.local/share. Writes the
# values "InstallPath", "language" and "Version" into the settings store when
# unset, and gives a new library folder "mult/" and the demo pack. Running it
# again replaces the program and keeps the user's settings and library.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVALLIN_BUILD_DIR:-$root/build}
source "$root/scripts/install_paths.sh"
[ -x "$build/morvallin" ] || { echo "No program in $build: build it first (bash scripts/build.sh)." >&2; exit 1; }
case "$HOME" in *$'\n'*) echo "The home folder's name holds a line break; not installing." >&2; exit 1 ;; esac
# The library folder is stored ending with "/", as the program joins file
# names straight onto it; it reads "\" as a folder separator, so a name
# holding one would lead it elsewhere.
library_wanted=${MORVALLIN_INSTALL_DIR:-$default_library}
case "$library_wanted" in */) ;; *) library_wanted=$library_wanted/ ;; esac
case "$library_wanted" in *\\*)
    echo "The library folder's name holds a backslash, which the program reads as a folder separator; not installing." >&2
    exit 1 ;;
esac

# The program file is replaced by a rename, so a copy that runs goes on running.
mkdir -p "$program_dir/Lang" "$(dirname "$command_link")"
install -m 755 "$build/morvallin" "$program.new"
mv -f "$program.new" "$program"
install -m 644 "$root"/resources/lang/*.ini "$program_dir/Lang/"
# A command of that name that is not the installer's own link stays.
if { [ -e "$command_link" ] || [ -L "$command_link" ]; } && [ "$(readlink "$command_link")" != "$program" ]; then
    echo "Note: $command_link exists and is not Morvallin's; left as it is." >&2
else
    ln -sfn "$program" "$command_link"
fi

# The menu entry starts the program by its full path: a desktop session does
# not always have ~/.local/bin on its PATH. The path is quoted as desktop
# entries quote arguments, then escaped as their string values are.
quoted=$(printf '%s' "$command_link" | sed -e 's/[\\"`$]/\\&/g' -e 's/%/%%/g' -e 's/\\/\\\\/g')
mkdir -p "$(dirname "$desktop_entry")" "$(dirname "$icon_file")"
while IFS= read -r line; do
    case "$line" in
        Exec=*) printf 'Exec="%s"\n' "$quoted" ;;
        *) printf '%s\n' "$line" ;;
    esac
done <"$root/resources/morvallin.desktop" >"$desktop_entry.new"
mv -f "$desktop_entry.new" "$desktop_entry"
install -m 644 "$root/resources/images/morvallin.png" "$icon_file"

mkdir -p "$(dirname "$store")"
library=$(python3 "$root/scripts/settings_store.py" "$store" InstallPath "$library_wanted")
python3 "$root/scripts/settings_store.py" "$store" language "russian" >/dev/null
python3 "$root/scripts/settings_store.py" "$store" Version "1.0.0" >/dev/null

# The demo pack, its library entry and the playlist, for a new library only.
mkdir -p "$library/mult"
if [ -f "$build/demo/demo.wdlp" ] && [ ! -f "$library/list.ini" ]; then
    cp "$build/demo/demo.wdlp" "$library/mult/demo.wdlp"
    printf '[conf]\r\ncol=1\r\n[project1]\r\nproject_name=Demo\r\npath=demo.wdlp\r\n' >"$library/list.ini"
    printf 'Demo\r\n' >"$library/playlist.txt"
fi
[ -f "$library/playlist.txt" ] || : >"$library/playlist.txt"

cat <<TEXT
Installed Morvallin for this user:
  program         $program (language files in Lang/ beside it)
  command         $command_link
  menu entry      $desktop_entry
  icon            $icon_file
  settings store  $store
  library         $library (kept when installing again)
Start it again from the desktop's menu (Morvallin) or with: morvallin &
Remove it with: bash scripts/uninstall.sh
TEXT
case ":$PATH:" in
    *":$(dirname "$command_link"):"*) ;;
    *) echo "Note: $(dirname "$command_link") is not on your PATH yet; on most systems it is after the next login." ;;
esac
