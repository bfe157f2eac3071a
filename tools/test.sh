#!/usr/bin/env bash
# Sets up, builds and runs every test: the dev build (warnings as errors), the same tests under
# the address and undefined-behaviour sanitizers, and the threading tests under the thread
# sanitizer; then the whole tree built with clang too (the second compiler, warnings as errors),
# the executable once without the window, and the web site with its tests in a browser. On a fresh
# Debian 12 machine run it as root once; later runs reuse the builds.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

jobs=$(nproc)
run_preset() {
  local preset=$1
  shift
  echo "== ${preset} =="
  cmake --preset "${preset}" > /dev/null
  cmake --build --preset "${preset}" -j "${jobs}"
  ctest --preset "${preset}" -j "${jobs}" "$@"
}

# The site in the browser (label web) runs after the web build below, against that build.
run_preset dev -LE web
run_preset asan
run_preset tsan

# Built only: its tests are the dev ones; what clang alone refuses must not reach main.
echo "== clang (build) =="
cmake --preset clang > /dev/null
cmake --build --preset clang -j "${jobs}"

# Built once without the window (BEATVOLT_WINDOW=OFF): only the executable, which must load none
# of the window's libraries, play the runner's scenarios and check the shipped content, and say
# that `run` is not there.
echo "== headless (build) =="
cmake --preset headless > /dev/null
cmake --build --preset headless -j "${jobs}"
headless=build/headless/app/beatvolt
if ldd "${headless}" | grep -iE 'sdl|freetype|imgui'; then
  echo "headless: ${headless} loads a library of the window" >&2; exit 1
fi
# With no window's program to hand it to, this beatvolt runs the console itself, line editing too.
if ! ldd "${headless}" | grep -q libedit; then
  echo "headless: ${headless} has no line editor for its console" >&2; exit 1
fi
"${headless}" check --content content > /dev/null
for script in tests/scenarios/runner_basics/*.script; do
  "${headless}" play --content tests/scenarios/runner_basics/content "${script}" > /dev/null
done
if said=$("${headless}" run 2>&1) || [[ "${said}" != *"built without the window"* ]]; then
  echo "headless: run should say it was built without the window, said: ${said}" >&2; exit 1
fi
echo "headless: no window libraries, the console's line editor; play, check and run's message as expected"

# The web site (the web preset: build/web/site, its libraries built once into build/web), then
# the dev tree's browser tests against it.
run_web() {
  echo "== web =="
  cmake --preset web > /dev/null
  cmake --build --preset web -j "${jobs}"
  # Here the browser tests may not skip.
  BEATVOLT_WEB_REQUIRED=1 ctest --preset dev -L web -j "${jobs}"
}
run_web
