#!/usr/bin/env bash
# The installer and the uninstaller against the built program, in a
# temporary home whose name holds a blank: the files put in place, a menu
# entry that desktop-file-validate accepts and whose command is the
# installed one, a second install that keeps the user's settings and
# library, an uninstall that keeps the library, and one with --purge that
# removes it.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tmp=$(mktemp -d /tmp/morvallin-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/my home"
unset XDG_CONFIG_HOME XDG_DATA_HOME MORVALLIN_INSTALL_DIR
mkdir -p "$HOME"
export MORVALLIN_BUILD_DIR
MORVALLIN_BUILD_DIR=$(dirname "$binary")
fail() { echo "FAIL: $*"; exit 1; }

lib="$HOME/.local/lib/morvallin"
link="$HOME/.local/bin/morvallin"
entry="$HOME/.local/share/applications/morvallin.desktop"
icon="$HOME/.local/share/icons/hicolor/64x64/apps/morvallin.png"
store="$HOME/.config/Morvallin.conf"
library="$HOME/.local/share/Morvallin"

bash "$root/scripts/install.sh" >"$tmp/install.out"
for path in "$lib/morvallin" "$lib/Lang/russian.ini" "$link" "$entry" "$icon" \
    "$store" "$library/mult/demo.wdlp" "$library/list.ini" "$library/playlist.txt"; do
    [ -f "$path" ] || fail "$path is missing"
done
for path in "$lib/morvallin" "$link" "$entry" "$icon" "$store" "$library/"; do
    grep -qF "$path" "$tmp/install.out" || fail "the installer does not say where it put $path"
done
# The link leads to the program, and the program's language files lie beside
# the file it leads to, where the program looks for them.
[ -x "$link" ] && [ "$(readlink -f "$link")" = "$lib/morvallin" ] || fail "the link does not lead to the program"
cmp -s "$root/resources/lang/russian.ini" "$(dirname "$(readlink -f "$link")")/Lang/russian.ini" ||
    fail "the language file is not beside the program"
grep -q "InstallPath=\"$library/\"" "$store" || fail "InstallPath: $(cat "$store")"
grep -q 'language="russian"' "$store" && grep -q 'Version=' "$store" || fail "store: $(cat "$store")"
grep -q "with: morvallin" "$tmp/install.out" || fail "the installer does not say how to start the program"
grep -q "uninstall.sh" "$tmp/install.out" || fail "the installer does not say how to remove the program"

desktop-file-validate "$entry" || fail "desktop-file-validate refuses the entry"
grep -qx 'Icon=morvallin' "$entry" || fail "the entry names another icon"
# The entry's command, unquoted as desktop entries are read, is the link.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
[ "$exec_line" = "\"$link\"" ] || fail "Exec=$exec_line"

# A second install keeps what the user changed and the settings store.
printf '[config]\r\ncolor=255\r\n' >"$library/config.ini"
printf '[conf]\r\ncol=0\r\n' >"$library/list.ini"
printf 'Mine\r\n' >"$library/playlist.txt"
rm "$library/mult/demo.wdlp"
sed -i 's/language="russian"/language="english"/' "$store"
cp -r "$library" "$tmp/library.before"
cp "$store" "$tmp/store.before"
bash "$root/scripts/install.sh" >/dev/null
diff -r "$tmp/library.before" "$library" || fail "the second install changed the library"
cmp -s "$tmp/store.before" "$store" || fail "the second install changed the settings store"

# Uninstall: the installed files go, the library and the store stay.
echo "a file of the user's" >"$library/notes.txt"
bash "$root/scripts/uninstall.sh" >"$tmp/uninstall.out"
for path in "$lib" "$link" "$entry" "$icon"; do
    [ ! -e "$path" ] && [ ! -L "$path" ] || fail "$path is left after uninstall"
done
diff -r "$tmp/library.before" "$library" -x notes.txt || fail "uninstall changed the library"
[ -f "$store" ] || fail "uninstall removed the settings store"

# A command of the same name that the installer did not put there stays,
# through an install and an uninstall.
mkdir -p "$(dirname "$link")"
echo '#!/bin/sh' >"$link"
bash "$root/scripts/install.sh" >/dev/null 2>"$tmp/install.err"
[ -f "$link" ] && [ ! -L "$link" ] || fail "the installer replaced a command it did not install"
grep -q "left as it is" "$tmp/install.err" || fail "the installer does not say it kept the command"
bash "$root/scripts/uninstall.sh" >/dev/null
bash "$root/scripts/uninstall.sh" --purge >"$tmp/purge.out"
[ -f "$link" ] || fail "uninstall removed a command it did not install"
# --purge removes the library's own files and the store, but not the
# user's other files in the library folder.
for name in mult config.ini list.ini playlist.txt; do
    [ ! -e "$library/$name" ] || fail "$name is left after --purge"
done
[ -f "$library/notes.txt" ] || fail "--purge removed a file of the user's"
[ ! -e "$store" ] || fail "the settings store is left after --purge"

# A library folder named without the closing "/" is stored with it; one whose
# name holds a backslash (a folder separator to the program) is refused.
MORVALLIN_INSTALL_DIR="$tmp/elsewhere" bash "$root/scripts/install.sh" >/dev/null 2>&1
grep -q "InstallPath=\"$tmp/elsewhere/\"" "$store" || fail "InstallPath without its closing /: $(cat "$store")"
bash "$root/scripts/uninstall.sh" --purge >/dev/null
if MORVALLIN_INSTALL_DIR="$tmp/back\\slash" bash "$root/scripts/install.sh" >/dev/null 2>"$tmp/refused.err"; then
    fail "a library folder with a backslash was accepted"
fi
grep -q backslash "$tmp/refused.err" || fail "the refusal does not say why: $(cat "$tmp/refused.err")"
[ ! -e "$store" ] && [ ! -e "$lib" ] || fail "a refused install left files behind"
echo "PASS"
