#!/bin/sh
# BEATVOLT loads none of the window's libraries; WINDOW_PROGRAM, which it hands the runs that draw
# to, loads them (so the pattern would see one that slipped into BEATVOLT).
set -eu
beatvolt=$1
window_program=$2
libraries='libSDL|libfreetype|imgui'
if ldd "$beatvolt" | grep -iE "$libraries"; then
  echo "$beatvolt loads a library of the window"
  exit 1
fi
ldd "$window_program" | grep -qiE "$libraries" || {
  echo "$window_program loads none of the window's libraries: the check cannot see them"
  exit 1
}
