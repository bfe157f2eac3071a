#!/usr/bin/env bash
# Builds the web site (the `web` preset, into build/web/site) and serves it on 127.0.0.1 until
# Ctrl-C, printing the address to open:  bash tools/web.sh [PORT]   (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."

port=${1:-8080}
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -gt 65535 ]; then
  echo "web: '$port' is not a port number (1 to 65535)" >&2
  exit 2
fi

bash tools/install-deps.sh
if ! cmake --list-presets 2>/dev/null | grep -q '"web"'; then
  echo "web: this checkout has no web preset (CMakePresets.json) to build the site with" >&2
  exit 1
fi
cmake --preset web > /dev/null
cmake --build --preset web -j "$(nproc)"

site=build/web/site
# WebAssembly threads need a cross-origin isolated page; a build with threads has a worker script.
isolate=()
if compgen -G "$site/*.worker.js" > /dev/null; then
  isolate=(--isolate)
fi
echo "web: serving $site; open the address below in a browser (a phone on this machine only: 127.0.0.1); Ctrl-C stops"
exec python3 tools/web_server.py --port "$port" "${isolate[@]}" "$site"
