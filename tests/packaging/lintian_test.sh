#!/bin/sh
# lintian on the .deb in PACKAGE_DIR: no error and no warning, beyond the overrides the package
# itself carries (with their reasons, packaging/lintian-overrides).
set -eu
deb=$(ls "$1"/beatvolt_*.deb)
lintian --fail-on error,warning --info --display-info "$deb"
