#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for
# the given number of seconds, all at once, from the seed corpora in
# tests/fuzz/corpus/ (new inputs collect in build-fuzz/corpus/). Crashes are
# written to build-fuzz/findings/; the exit status is 1 when any target failed.
#   scripts/run_fuzzers.sh SECONDS [TARGET...]   (targets: script ini zip gif)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: run_fuzzers.sh SECONDS [script ini zip gif]}
shift
targets=("$@")
((${#targets[@]})) || targets=(script ini zip gif)
build=${MORVALLIN_FUZZ_BUILD_DIR:-$root/build-fuzz}

# clang and its fuzzing runtime are needed here only, not by the regular build.
if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev ||
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORVALLIN_BUILD_FUZZERS=ON -DMORVALLIN_BUILD_TESTS=OFF -DMORVALLIN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/%/_fuzzer}"

mkdir -p "$build/findings" "$build/logs"
pids=()
for t in "${targets[@]}"; do
    corpus=$build/corpus/$t
    mkdir -p "$corpus"
    [ -d "$root/tests/fuzz/corpus/$t" ] && cp -n "$root/tests/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null || true
    options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 -max_len=65536
             -artifact_prefix="$build/findings/$t-" -print_final_stats=1)
    [ -f "$root/tests/fuzz/$t.dict" ] && options+=(-dict="$root/tests/fuzz/$t.dict")
    QT_QPA_PLATFORM=offscreen "$build/tests/fuzz/${t}_fuzzer" "${options[@]}" "$corpus" \
        >"$build/logs/$t.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
    runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$build/logs/$t.log" | grep -oE '[0-9]+$' || echo "?")
    echo "$t: $result, $runs runs in $seconds s (log: $build/logs/$t.log)"
done
exit $status
