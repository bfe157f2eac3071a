#!/usr/bin/env bash
# Sets up, builds and opens Beatvolt in a window. Without a display it plays the shipped
# walk-through headless instead, so the command works on any machine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)" --target beatvolt

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/beatvolt run "$@"
fi
echo "run: no display found; playing the walk-through headless (beatvolt play)" >&2
exec build/release/app/beatvolt play docs/examples/walkthrough.script "$@"
