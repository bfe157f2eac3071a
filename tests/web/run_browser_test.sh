#!/usr/bin/env bash
# Runs one browser test file (node's test runner) against the web build's site.
#   run_browser_test.sh WEB_BUILD_DIR MODULES_DIR TEST_FILE
# Exits 77, which CTest counts as skipped, when the web build was never configured; with
# BEATVOLT_WEB_REQUIRED=1 (tools/test.sh) that is a failure too.
set -euo pipefail
web_build=$1
modules=$2
test_file=$3
if [ ! -f "$web_build/CMakeCache.txt" ]; then
  if [ "${BEATVOLT_WEB_REQUIRED:-0}" = 1 ]; then
    echo "web: $web_build is not configured, and this run requires the web build" >&2
    exit 1
  fi
  echo "web: skipped: the web build is not configured (cmake --preset web && cmake --build --preset web)"
  exit 77
fi
if [ ! -f "$web_build/site/index.html" ]; then
  echo "web: $web_build/site/index.html is missing: build the site (cmake --build --preset web)" >&2
  exit 1
fi
export BEATVOLT_WEB_SITE=$web_build/site
export BEATVOLT_WEB_MODULES=$modules/node_modules
exec node --test --test-reporter=spec "$test_file"
