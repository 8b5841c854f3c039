#!/usr/bin/env bash
# Measures what the player costs while it runs, side by side with a bare Qt
# program of ours (bench/bare_qt_walk: a 64 x 64 window moved 5 px every
# 100 ms) and with oneko (installed here when missing and possible), all
# under one private X server and measured over the same time slices.
#
# Two instances of the player run: one plays the demo pack, one has an empty
# playlist. Each round has two slices: the pointer still, then the pointer
# moved 100 times a second (XTest, as a mouse moves it) round a circle away
# from the character and the bar. Afterwards it times how soon the bar and
# the balloon react to the pointer.
#
# Figures per program: CPU in % of one core (all threads' run time from
# /proc/<pid>/task/*/schedstat), wake-ups per second (voluntary context
# switches of all threads), resident memory; median and min-max over rounds,
# and the ratios to the bare Qt program's figures of the same slices.
#
# Usage: measure_play.sh [seconds per slice, default 20] [rounds, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MORVALLIN_BUILD_DIR:-$root/build}
seconds=${1:-20}
rounds=${2:-5}
bare="$build/bench/bare_qt_walk"
[ -x "$bare" ] || { echo "build $bare first (cmake --build build --target bare_qt_walk)"; exit 1; }

oneko=$(command -v oneko || true)
[ -n "$oneko" ] || [ ! -x /usr/games/oneko ] || oneko=/usr/games/oneko
if [ -z "$oneko" ] && [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends oneko >/dev/null 2>&1 || true
    [ -x /usr/games/oneko ] && oneko=/usr/games/oneko
fi

source "$root/tests/e2e/xvfb_session.sh"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    e2e_cleanup
}
trap cleanup EXIT

# A player with a home, settings store and install folder of its own.
start_player() {  # name, playlist: demo or empty
    local home="$E2E_TMP/$1"
    mkdir -p "$home/.config" "$home/.local/share"
    (
        export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
        export MORVALLIN_INSTALL_DIR="$home/.local/share/Morvallin/"
        MORVALLIN_BUILD_DIR="$build" "$root/scripts/install.sh" >/dev/null
        [ "$2" = demo ] || : >"$MORVALLIN_INSTALL_DIR/playlist.txt"
        exec env QT_QPA_PLATFORM=xcb "$build/morvallin" >"$home/app.log" 2>&1
    ) &
    pids+=($!)
}

names=(play empty bare)
start_player play demo
start_player empty empty
QT_QPA_PLATFORM=xcb "$bare" >/dev/null 2>&1 &
pids+=($!)
if [ -n "$oneko" ]; then
    "$oneko" >/dev/null 2>&1 &
    pids+=($!)
    names+=(oneko)
fi
python3 "$root/scripts/pointer_probe.py" wiggle 0.1 100 960 400 100
sleep 3  # start-up is not part of the figures

# run-time ns, voluntary context switches and resident kB of a process.
sample() {
    local pid=$1 ns=0 cs=0 t
    for t in /proc/"$pid"/task/*; do
        ns=$((ns + $(cut -d' ' -f1 "$t/schedstat" 2>/dev/null || echo 0)))
        cs=$((cs + $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null || echo 0)))
    done
    echo "$ns $cs $(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")"
}

figures="$E2E_TMP/figures.tsv"
: >"$figures"
measure() {  # slice name, round; runs the slice's pointer while it measures
    local before=() i
    for i in "${!names[@]}"; do before[i]=$(sample "${pids[i]}"); done
    local t0; t0=$(date +%s.%N)
    if [ "$1" = moving ]; then
        python3 "$root/scripts/pointer_probe.py" wiggle "$seconds" 100 960 400 100
    else
        sleep "$seconds"
    fi
    local t1; t1=$(date +%s.%N)
    for i in "${!names[@]}"; do
        echo "$1 $2 ${names[i]} $t0 $t1 ${before[i]} $(sample "${pids[i]}")" >>"$figures"
    done
}
for round in $(seq "$rounds"); do
    echo "round $round of $rounds ..." >&2
    measure still "$round"
    measure moving "$round"
done
python3 "$root/scripts/pointer_probe.py" react 5 >"$E2E_TMP/react.txt"

python3 - "$figures" "$E2E_TMP/react.txt" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    sl, rnd, name, t0, t1, ns0, cs0, _, ns1, cs1, rss = line.split()
    secs = float(t1) - float(t0)
    rows.setdefault((sl, name), []).append(
        ((int(ns1) - int(ns0)) / 1e9 / secs * 100, (int(cs1) - int(cs0)) / secs, int(rss) / 1024))

def fig(sl, name):
    r = rows.get((sl, name))
    if not r:
        return None
    cpu = [c for c, _, _ in r]
    wake = [w for _, w, _ in r]
    return statistics.median(cpu), min(cpu), max(cpu), statistics.median(wake), r[-1][2]

label = {"play": "player, demo pack", "empty": "player, empty playlist", "bare": "bare Qt program", "oneko": "oneko"}
cases = [("playing the demo pack, pointer still", "still", ["play", "bare", "oneko"]),
         ("playing the demo pack, pointer moved 100 times a second", "moving", ["play", "bare", "oneko"]),
         ("empty playlist, pointer still", "still", ["empty", "bare", "oneko"])]
for title, sl, names in cases:
    print(f"\n{title}:")
    qt = fig(sl, "bare")
    for name in names:
        f = fig(sl, name)
        if not f:
            continue
        cpu, lo, hi, wake, rss = f
        ratio = "" if name == "bare" else f"   x{cpu / qt[0]:.2f} CPU, x{wake / qt[3]:.2f} wake-ups of the Qt program"
        print(f"  {label[name]:24} CPU {cpu:6.3f} % ({lo:.3f}-{hi:.3f})  {wake:7.1f} wake-ups/s  "
              f"RSS {rss:5.1f} MB{ratio}")

play_still, play_moving = fig("still", "play"), fig("moving", "play")
empty, qt_still = fig("still", "empty"), fig("still", "bare")
added = statistics.median([m[0] - s[0] for s, m in zip(rows[("still", "play")], rows[("moving", "play")])])
react = {}
for line in open(sys.argv[2]):
    kind, *times = line.split()
    react[kind] = [float(t) for t in times]
print("\nreaction to the pointer (ms): " + "; ".join(
    f"{k} {' '.join(f'{t:.1f}' for t in v) or 'not seen'}" for k, v in react.items()))

def target(text, ok):
    print(f"  {'reached' if ok else 'MISSED '}  {text}")
print("\ntargets:")
target(f"empty playlist: at most 1 wake-up/s ({empty[3]:.2f})", empty[3] <= 1)
target(f"empty playlist: CPU under 0.05 % ({empty[0]:.3f} %)", empty[0] < 0.05)
target(f"playing: CPU at most 1.0 x the Qt program's (x{play_still[0] / qt_still[0]:.2f})",
       play_still[0] <= qt_still[0])
target(f"playing: fewer wake-ups than the Qt program ({play_still[3]:.1f} against {qt_still[3]:.1f})",
       play_still[3] < qt_still[3])
target(f"pointer moving adds at most 0.3 % of a core ({added:+.3f} %)", added <= 0.3)
all_react = react.get("bar", []) + react.get("balloon", [])
target(f"bar and balloon react within 20 ms (slowest {max(all_react, default=float('nan')):.1f} ms)",
       bool(all_react) and max(all_react) <= 20 and react.get("balloon"))
PY
