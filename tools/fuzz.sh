#!/usr/bin/env bash
# Builds the fuzz preset (clang 14, libFuzzer, ASan and UBSan) and runs every fuzz target for
# SECONDS (default 60) on its committed corpus. New inputs gather in build/fuzz/corpus/<target>,
# findings in build/fuzz/findings/; exits 1 when any target found something.
#   bash tools/fuzz.sh [SECONDS [TARGET...]]   (TARGET: a name below, e.g. window_lines; default all)
# Extra libFuzzer flags go in FUZZ_FLAGS, e.g. FUZZ_FLAGS="-jobs=4 -workers=4"; BUILD_JOBS limits
# the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
if ! [[ $seconds =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "fuzz.sh: SECONDS is a whole number above 0, not \"$seconds\"" >&2
  exit 2
fi

# target:corpus, as tests/fuzz/CMakeLists.txt pairs them.
targets=(content_check:content content_step:content script_check:script script_run:script
         settings:settings wav:wav png_reference:png window_lines:window suite_walk:suite)
# Absolute paths: a target may change its working folder (the window's lines write their files in
# a folder of the target's own), and libFuzzer reads its corpus and writes findings as it goes.
build=$PWD/build/fuzz
chosen=("${@:2}")
for name in "${chosen[@]}"; do
  if ! [[ " ${targets[*]} " == *" $name:"* ]]; then
    echo "fuzz.sh: no fuzz target \"$name\" (they are: ${targets[*]%%:*})" >&2
    exit 2
  fi
done
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "${BUILD_JOBS:-$(nproc)}"

mkdir -p "$build/findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

found=()
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  corpus=${entry##*:}
  if [ ${#chosen[@]} -gt 0 ] && ! [[ " ${chosen[*]} " == *" $name "* ]]; then continue; fi
  work="$build/corpus/$name"
  mkdir -p "$work"
  echo "== fuzz_${name}: ${seconds} s on tests/fuzz/corpus/${corpus} =="
  # -timeout: one input that runs longer is a hang; -rss_limit_mb: one that grows past is one too.
  # shellcheck disable=SC2086
  if ! "$build/tests/fuzz/fuzz_${name}" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/findings/${name}-" \
      ${FUZZ_FLAGS:-} "$work" "$PWD/tests/fuzz/corpus/${corpus}" 2> "$build/fuzz_${name}.log"; then
    found+=("$name")
    grep -E "ERROR|SUMMARY|Test unit written|runtime error" "$build/fuzz_${name}.log" | head -5
  fi
  grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$build/fuzz_${name}.log" || true
done

if [ ${#found[@]} -gt 0 ]; then
  echo "fuzz.sh: findings in ${found[*]} (inputs in $build/findings, logs in $build/fuzz_*.log)"
  exit 1
fi
echo "fuzz.sh: no finding in ${chosen[*]:-${#targets[@]} targets}"
