#!/usr/bin/env bash
# Sets up, builds and runs every test: the dev build (warnings as errors), the same tests under
# the address and undefined-behaviour sanitizers, and the threading tests under the thread
# sanitizer; then the whole tree built with clang too (the second compiler, warnings as errors). On a fresh Debian 12 machine run it as root once; later runs reuse the builds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

jobs=$(nproc)
run_preset() {
  local preset=$1
  echo "== ${preset} =="
  cmake --preset "${preset}" > /dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  ctest --preset "${preset}" -j "${jobs}"
}

run_preset dev
run_preset asan
run_preset tsan

# Built only: its tests are the dev ones; what clang alone refuses must not reach main.
echo "== clang (build) =="
cmake --preset clang > /dev/null
cmake --build --preset clang -j "${jobs}"
