#!/usr/bin/env bash
# Installs the browser tests' npm packages (package-lock.json, exactly) into DIR/node_modules,
# once per change of the lock file.
#   install_modules.sh DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
stamp=$dir/node_modules/.installed-lock.json
if cmp -s "$here/package-lock.json" "$stamp"; then
  exit 0
fi
if ! command -v npm > /dev/null; then
  echo "web: npm not found (tools/install-deps.sh installs it)" >&2
  exit 1
fi
mkdir -p "$dir"
cp "$here/package.json" "$here/package-lock.json" "$dir/"
(cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
cp "$here/package-lock.json" "$stamp"
