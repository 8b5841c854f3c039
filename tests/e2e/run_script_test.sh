#!/usr/bin/env bash
# scripts/run.sh against the built program, in a temporary home, started as
# a terminal starts it (a process group of its own): with a display and
# without one it says how to stop the program and starts it; without one it
# starts it on a virtual X server; on a real platform in both cases, also
# when the caller exported the headless one. An interrupt (Ctrl-C) then ends
# the program and the virtual X server and leaves no process behind.
set -euo pipefail
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/xvfb_session.sh"  # the home, and the display of the first case
set -m  # every background job in a process group of its own, as in a terminal
program="$HOME/.local/lib/morvallin/morvallin"

RUN_PID="" xvfb=""
# On a failure, nothing the test started stays: run.sh's process group, and
# the virtual X server, which runs in a session of its own.
trap '[ -n "$RUN_PID" ] && kill -KILL -- -"$RUN_PID" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; e2e_cleanup' EXIT
fail() { echo "FAIL ($case): $*"; cat "$E2E_TMP/run.out"; exit 1; }

# The process id of a program process started by run.sh, empty while none.
program_pid() {
    local pid
    for pid in $RUN_PID $(pgrep -P "$RUN_PID" || true); do
        [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = "$program" ] && { echo "$pid"; return; }
    done
    return 0
}
# The value of a variable in a process's environment.
env_of() { tr '\0' '\n' <"/proc/$1/environ" | sed -n "s/^$2=//p"; }

for case in display no-display; do
    unset_display=()
    [ "$case" = no-display ] && unset_display=(-u DISPLAY -u WAYLAND_DISPLAY)
    # As CI set-ups export it: the headless platform must not reach the program.
    env "${unset_display[@]}" QT_QPA_PLATFORM=offscreen TMPDIR="$E2E_TMP" MORVALLIN_BUILD_DIR="$(dirname "$binary")" \
        bash "$root/scripts/run.sh" --no-build >"$E2E_TMP/run.out" 2>&1 &
    RUN_PID=$!

    app=""
    for _ in $(seq 300); do
        app=$(program_pid)
        [ -n "$app" ] && break
        kill -0 "$RUN_PID" 2>/dev/null || fail "run.sh ended before the program started"
        sleep 0.1
    done
    [ -n "$app" ] || fail "the program did not start"
    xvfb=""
    if [ "$case" = no-display ]; then
        [ "$(env_of "$app" DISPLAY)" != "$DISPLAY" ] || fail "the program is on the test's display"
        xvfb=$(pgrep -P "$RUN_PID" -x Xvfb || true)
        [ -n "$xvfb" ] || fail "no virtual X server"
        grep -q "virtual X display" "$E2E_TMP/run.out" || fail "no word of the virtual display"
        grep -q "nothing is visible" "$E2E_TMP/run.out" || fail "no word that nothing is visible"
    else
        grep -q '"Выход"' "$E2E_TMP/run.out" || fail "no word of the tray menu's exit"
    fi
    grep -q "Ctrl-C" "$E2E_TMP/run.out" || fail "no word of Ctrl-C"

    # The program's windows appear on the display it was given.
    shown=""
    for _ in $(seq 300); do
        shown=$(DISPLAY=$(env_of "$app" DISPLAY) XAUTHORITY=$(env_of "$app" XAUTHORITY) \
            python3 "$here/windows.py" 2>/dev/null || true)
        [ -n "$shown" ] && break
        sleep 0.1
    done
    [ -n "$shown" ] || fail "the program shows no window"

    kill -INT -- -"$RUN_PID"
    for _ in $(seq 300); do
        kill -0 "$RUN_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$RUN_PID" 2>/dev/null && fail "run.sh still runs after the interrupt"
    wait "$RUN_PID" || true
    for pid in $app $xvfb; do
        kill -0 "$pid" 2>/dev/null && fail "process $pid ($(cat /proc/$pid/comm)) outlived the interrupt"
    done
    [ -z "$(pgrep -g "$RUN_PID" || true)" ] || fail "processes of run.sh are left"
    ls -d "$E2E_TMP"/morvallin-run.* >/dev/null 2>&1 && fail "the virtual display's folder is left"
    RUN_PID="" xvfb=""
done
echo "PASS"
