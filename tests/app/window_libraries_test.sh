#!/bin/sh
# BEATVOLT loads none of the window's libraries, nor the console's line editor; WINDOW_PROGRAM,
# which it hands the runs that draw and the console to, loads both (so the patterns would see one
# that slipped into BEATVOLT).
set -eu
beatvolt=$1
window_program=$2
for libraries in 'libSDL|libfreetype|imgui' 'libedit'; do
  if ldd "$beatvolt" | grep -iE "$libraries"; then
    echo "$beatvolt loads a library that only the window's program needs ($libraries)"
    exit 1
  fi
  ldd "$window_program" | grep -qiE "$libraries" || {
    echo "$window_program loads none of $libraries: the check cannot see them"
    exit 1
  }
done
