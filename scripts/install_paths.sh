# Sourced by install.sh, uninstall.sh and run.sh: where a per-user install
# puts each of its files, following the XDG base directories.
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
# The program reads its language files from Lang/ beside the executable
# file, so both live in a folder of their own and ~/.local/bin holds a link.
program_dir=$HOME/.local/lib/morvallin
program=$program_dir/morvallin
command_link=$HOME/.local/bin/morvallin
desktop_entry=$data_home/applications/morvallin.desktop
icon_file=$data_home/icons/hicolor/64x64/apps/morvallin.png
store=$config_home/Morvallin.conf
default_library=$data_home/Morvallin/
