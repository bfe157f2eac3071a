#!/usr/bin/env bash
# The web build's figures in docs/web.md, measured in Chromium headless on this machine: builds the
# site (web preset) and the release binary it is compared with, then
#   tests/web/measure.mjs [--runs N] [--desktop BINARY]
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset web > /dev/null
cmake --build --preset web -j 3
cmake --preset release > /dev/null
cmake --build --preset release -j 3 --target beatvolt
modules=build/web-measure
bash tests/web/install_modules.sh "$modules"
export BEATVOLT_WEB_SITE=$PWD/build/web/site BEATVOLT_WEB_MODULES=$PWD/$modules/node_modules \
       BEATVOLT_SOURCE_DIR=$PWD
exec node tests/web/measure.mjs "$@"
