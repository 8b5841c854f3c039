#!/usr/bin/env bash
# Plays the demo pack for 20 s under a private X server and prints the
# program's CPU use (percent of one core) and resident memory.
# Targets: below 2 % CPU, below 60 MB resident.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVALLIN_BUILD_DIR:-$root/build}
seconds=${1:-20}
source "$root/tests/e2e/xvfb_session.sh"
export MORVALLIN_INSTALL_DIR="$INSTALL_DIR"
MORVALLIN_BUILD_DIR="$build" "$root/scripts/install.sh" >/dev/null
e2e_start "$build/morvallin"
sleep 2  # start-up is not part of the figure
ticks=$(getconf CLK_TCK)
read_cpu() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
cpu0=$(read_cpu)
sleep "$seconds"
cpu1=$(read_cpu)
rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$APP_PID/status")
awk -v c0="$cpu0" -v c1="$cpu1" -v t="$ticks" -v s="$seconds" -v rss="$rss_kb" \
    'BEGIN { printf "cpu: %.2f %% of one core over %d s\nresident memory: %.1f MB\n", (c1 - c0) / t / s * 100, s, rss / 1024 }'
