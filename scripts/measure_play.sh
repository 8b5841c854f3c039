#!/usr/bin/env bash
# Plays the demo pack under a private X server and prints the program's CPU
# use (percent of one core) and resident memory. Targets: below 2 % CPU,
# below 60 MB resident. Usage: measure_play.sh [seconds, default 20]
#
# The figure is noisy on a shared machine: the run is cut into 5 s slices,
# each printed, and the median slice is the figure to compare. CPU time comes
# from `perf stat` (exact task clock) where perf runs, else from /proc (clock
# ticks, coarse for a program that wakes briefly). Compare builds by running
# them at the same time, or alternately several times.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVALLIN_BUILD_DIR:-$root/build}
seconds=${1:-20}
slice=5
slices=$(( (seconds + slice - 1) / slice ))
source "$root/tests/e2e/xvfb_session.sh"
export MORVALLIN_INSTALL_DIR="$INSTALL_DIR"
MORVALLIN_BUILD_DIR="$build" "$root/scripts/install.sh" >/dev/null
e2e_start "$build/morvallin"
sleep 2  # start-up is not part of the figure

ticks=$(getconf CLK_TCK)
proc_ms() { awk -v t="$ticks" '{print ($14 + $15) * 1000 / t}' "/proc/$APP_PID/stat"; }
# CPU milliseconds the program used during one slice.
slice_ms() {
    if command -v perf >/dev/null &&
        perf stat -x, -e task-clock -p "$APP_PID" -- sleep "$slice" 2>"$E2E_TMP/perf.txt" &&
        grep -q task-clock "$E2E_TMP/perf.txt"; then
        awk -F, '/task-clock/ {print $1}' "$E2E_TMP/perf.txt"
        return
    fi
    local before; before=$(proc_ms)
    sleep "$slice"
    awk -v a="$before" -v b="$(proc_ms)" 'BEGIN {print b - a}'
}

figures=()
for _ in $(seq "$slices"); do
    figures+=("$(awk -v ms="$(slice_ms)" -v s="$slice" 'BEGIN {printf "%.2f", ms / s / 10}')")
done
rss_kb=$(awk '/VmRSS/ {print $2}' "/proc/$APP_PID/status")
echo "cpu per ${slice} s slice (% of one core): ${figures[*]}"
printf '%s\n' "${figures[@]}" | sort -g | awk '
    { v[NR] = $1; sum += $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "cpu: median %.2f %%, mean %.2f %% of one core over %d s\n", m, sum / NR, NR * '"$slice"' }'
awk -v rss="$rss_kb" 'BEGIN { printf "resident memory: %.1f MB\n", rss / 1024 }'
