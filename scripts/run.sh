#!/usr/bin/env bash
# Sets up the machine, builds, installs for this user and starts the program;
# under a virtual X server when there is no display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/scripts/install.sh"
build=${MORVALLIN_BUILD_DIR:-$root/build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$build/morvallin"
fi
exec "$build/morvallin"
