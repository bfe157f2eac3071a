#!/usr/bin/env bash
# Whole-process time and peak memory of `beatvolt play` over one simulated hour at 60 fps
# (216,000 frames) of a scene with 31 countdown-like components (docs/performance.md,
# "Headless play"). Two scenes, made up in a temporary folder:
#   family:  the 31 countdown classes (c1 ... c29, Countdowntimer, CountdownScript), each on an
#            active timer object of its own song from the first frame; they expire on their own
#            (about 59 s; CountdownScript after 900 s), as on the phone;
#   seconds: 31 CountdownTimer components, which write their label every frame all hour long;
#   workload: the seconds scene's 31 CountdownTimers plus a 50-panel SnapScrolling carousel;
#   shipped: the shipped content folder (the title screen, then the main scene).
# With valgrind installed, the workload's heap peak is measured too (massif, one more run).
# Usage: tools/measure_play.sh [BEATVOLT_BINARY]   (default: build/release/app/beatvolt)
set -euo pipefail
cd "$(dirname "$0")/.."
binary="${1:-build/release/app/beatvolt}"
[ -x "$binary" ] || { echo "measure_play: no executable at $binary (build the release preset)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

timer_class() {
  if [ "$1" -le 29 ]; then echo "c$1"; elif [ "$1" -eq 30 ]; then echo Countdowntimer; else echo CountdownScript; fi
}

write_scene() {  # folder, objects
  mkdir -p "$1/scenes"
  echo '{ "scenes": ["scenes/hour.json"] }' > "$1/build.json"
  printf '{ "name": "Hour", "objects": [ { "name": "Songs", "children": [ %s ] } ] }\n' "$2" > "$1/scenes/hour.json"
}

family=""
seconds=""
for n in $(seq 1 31); do
  song="Songs/Song$n"
  [ "$n" -gt 1 ] && family+=", " && seconds+=", "
  family+="{ \"name\": \"Song$n\", \"children\": [
    { \"name\": \"Lock\", \"active\": false, \"components\": [ { \"type\": \"Label\", \"text\": \"Watch video\" } ] },
    { \"name\": \"Timer\", \"components\": [ { \"type\": \"$(timer_class "$n")\", \"timerText\": \"$song/Timer/Text\",
        \"Myself\": \"$song/Timer\", \"Playvide_bu\": \"$song/Lock\" } ],
      \"children\": [ { \"name\": \"Text\", \"components\": [ { \"type\": \"Label\" } ] } ] } ] }"
  seconds+="{ \"name\": \"Song$n\", \"components\": [ { \"type\": \"Label\" }, { \"type\": \"CountdownTimer\" } ] }"
done
write_scene "$work/family" "$family"
write_scene "$work/seconds" "$seconds"
write_scene "$work/workload" "$seconds, { \"name\": \"Card\", \"rect\": [0, 0, 300, 200],
    \"components\": [ { \"type\": \"Panel\" } ] },
  { \"name\": \"Carousel\", \"rect\": [0, 0, 1740, 240], \"components\": [ { \"type\": \"SnapScrolling\",
    \"panCount\": 50, \"panOffset\": 40, \"panPrefab\": \"Songs/Card\" } ] }"
ln -s "$PWD/content" "$work/shipped"
printf 'frames 216000\nexpect frame 216000\n' > "$work/hour.script"

for scene in family seconds workload shipped; do
  "$binary" check --content "$work/$scene" > /dev/null
  /usr/bin/time -v "$binary" play --content "$work/$scene" "$work/hour.script" 2> "$work/$scene.time" > /dev/null ||
    { cat "$work/$scene.time" >&2; exit 1; }
  elapsed="$(grep 'Elapsed (wall clock)' "$work/$scene.time" | sed 's/.*: //')"
  user="$(grep 'User time' "$work/$scene.time" | sed 's/.*: //')"
  rss="$(grep 'Maximum resident set size' "$work/$scene.time" | sed 's/.*: //')"
  echo "$scene: wall $elapsed, user ${user} s, peak RSS ${rss} KiB"
done

if command -v valgrind > /dev/null; then
  valgrind --tool=massif --massif-out-file="$work/massif.out" "$binary" play --content "$work/workload" \
    "$work/hour.script" > /dev/null 2>&1
  peak="$(grep '^mem_heap_B=' "$work/massif.out" | sed 's/.*=//' | sort -n | tail -1)"
  echo "workload: heap peak $peak B (massif)"
fi
