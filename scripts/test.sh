#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test with CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "${MORVALLIN_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)"
