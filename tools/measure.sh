#!/usr/bin/env bash
# Measures every figure of docs/performance.md on this machine and writes them into it, each
# block between its <!-- measure:NAME --> and <!-- /measure --> markers, under a line naming the
# commit and the machine. Release build; runs pinned with taskset, medians of repeated runs.
# Usage: bash tools/measure.sh [BUILD_DIR]   (default build/release; --print: stdout only)
# MEASURE_BLOCKS="startup suite": only those blocks (names as in the markers; the window's three
# are "window"); the others in docs/performance.md stay as they are.
# Takes several minutes; nothing here runs in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
print_only=false
if [ "${1:-}" = "--print" ]; then print_only=true; shift; fi
build="${1:-build/release}"
bin="$build/app/beatvolt"
blocks="${MEASURE_BLOCKS:-}"
wanted() { [ -z "$blocks" ] || [[ " $blocks " == *" $1 "* ]]; }
needs=("$bin")
wanted play && needs+=("$build/bench/play_bench")
for needed in "${needs[@]}"; do
  [ -x "$needed" ] || { echo "measure: no $needed (cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
done
content="$(realpath "${MEASURE_CONTENT:-content}")"  # MEASURE_CONTENT: another commit's content
core="${MEASURE_CORE:-3}"    # one core for single-threaded figures
pair="${MEASURE_CORES:-3,4}"  # two cores where a worker thread runs beside the main loop

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
out="$work/figures"
mkdir -p "$out"

commit="${MEASURE_COMMIT:-$(git rev-parse --short HEAD)$(git diff --quiet HEAD -- . ':!docs/performance.md' || echo '+changes')}"
machine="$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //')"
stamp="Measured on commit \`$commit\`, $(date -u +%Y-%m-%d), $machine, by \`bash tools/measure.sh\`."

# Median of whole-process runs: prints "wall_s user_s peak_kb".
whole_run() {  # cores, runs, command...
  local cores="$1" runs="$2"
  shift 2
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %U %M" -o "$work/time" taskset -c "$cores" "$@" > /dev/null 2>&1 || true
    tail -1 "$work/time"
  done | sort -n | awk '{ w[NR] = $1; u[NR] = $2; m[NR] = $3 } END { i = int((NR + 1) / 2); print w[i], u[i], m[i] }'
}

benchmark_json() {  # binary, file, arguments...
  local binary="$1" file="$2"
  shift 2
  taskset -c "$core" "$binary" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json "$@" > "$file" 2> /dev/null
}

# --- scenes for the headless runs ---
timer_class() {
  if [ "$1" -le 29 ]; then echo "c$1"; elif [ "$1" -eq 30 ]; then echo Countdowntimer; else echo CountdownScript; fi
}
write_scene() {  # folder, objects
  mkdir -p "$1/scenes"
  echo '{ "scenes": ["scenes/hour.json"] }' > "$1/build.json"
  printf '{ "name": "Hour", "objects": [ { "name": "Songs", "children": [ %s ] } ] }\n' "$2" > "$1/scenes/hour.json"
}
carousel=', { "name": "Card", "rect": [0, 0, 300, 200], "components": [ { "type": "Panel" } ] },
  { "name": "Carousel", "rect": [0, 0, 1740, 240], "components": [ { "type": "SnapScrolling",
    "panCount": 50, "panOffset": 40, "panPrefab": "Songs/Card" } ] }'
family="" running="" seconds=""
for n in $(seq 1 31); do
  song="Songs/Song$n"
  [ "$n" -gt 1 ] && family+=", " && running+=", " && seconds+=", "
  timer="{ \"type\": \"$(timer_class "$n")\", \"timerText\": \"$song/Timer/Text\", \"Playvide_bu\": \"$song/Lock\""
  lock="{ \"name\": \"Lock\", \"active\": false, \"components\": [ { \"type\": \"Label\" } ] }"
  text="\"children\": [ { \"name\": \"Text\", \"components\": [ { \"type\": \"Label\" } ] } ]"
  family+="{ \"name\": \"Song$n\", \"children\": [ $lock,
    { \"name\": \"Timer\", \"components\": [ $timer, \"Myself\": \"$song/Timer\" } ], $text } ] }"
  running+="{ \"name\": \"Song$n\", \"children\": [ $lock, { \"name\": \"Card\" },
    { \"name\": \"Timer\", \"components\": [ $timer, \"Myself\": \"$song/Card\" } ], $text } ] }"
  seconds+="{ \"name\": \"Song$n\", \"components\": [ { \"type\": \"Label\" }, { \"type\": \"CountdownTimer\" } ] }"
done
write_scene "$work/family" "$family"
write_scene "$work/seconds" "$seconds"
write_scene "$work/workload" "$seconds$carousel"
write_scene "$work/running" "$running$carousel"
ln -s "$content" "$work/shipped"
printf 'frames 216000\nexpect frame 216000\n' > "$work/hour.script"
printf 'frames 2000000\n' > "$work/long.script"
printf 'frames 1\n' > "$work/one.script"

# --- the hour ---
wanted hour && {
  echo "| scene | wall time | user time | peak resident memory |"
  echo "|---|---|---|---|"
  for scene in family seconds workload shipped; do
    "$bin" check --content "$work/$scene" > /dev/null
    read -r wall user rss < <(whole_run "$core" 3 "$bin" play --content "$work/$scene" "$work/hour.script")
    name="$scene"
    [ "$scene" = shipped ] && name="**shipped main scene**" && wall="**$wall**"
    echo "| $name | $wall s | $user s | $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }') MB |"
  done
} > "$out/hour"

# --- play against the limit ---
# 0.1 s a repetition keeps the limit's timers in its formatting's range (below 10^5 seconds).
wanted play && benchmark_json "$build/bench/play_bench" "$work/play.json" --benchmark_min_time=0.1 \
  --benchmark_filter='BM_(PlayRunner|Limit|Engine|Plain|Family|LoadScene)'
wanted play && python3 - "$work/play.json" "$out/load" > "$out/play" <<'EOF'
import json, sys
runs = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
def ns(name):
    b = runs.get(name)
    return b["frame"] * 1e9 if b else None
def show(v):
    if v is None: return "-"
    return f"{v / 1000:.2f} µs" if v >= 1000 else f"{v:.0f} ns"
def ratio(a, b):
    return f"{a / b:.2f}x" if a and b else "-"
print("| timers | `play`, per frame | limit | ratio |")
print("|---|---|---|---|")
for n in (1, 31, 1000, 10000):
    p, l = ns(f"BM_PlayRunner/timers:{n}"), ns(f"BM_Limit/timers:{n}")
    bold = "**" if n == 31 else ""
    print(f"| {bold}{n}{bold} | {bold}{show(p)}{bold} | {show(l)} | {bold}{ratio(p, l)}{bold} |")
print()
print("| workload | `play` | runtime alone | plain engine | limit | `play` / limit | runtime / plain |")
print("|---|---|---|---|---|---|---|")
for label, play, engine, plain, limit in (
        ("seconds (31 timers)", "BM_PlayRunner/timers:31", "BM_Engine/timers:31", "BM_Plain/timers:31", "BM_Limit/timers:31"),
        ("family (31 countdowns)", "BM_FamilyPlay", "BM_FamilyEngine", "BM_FamilyPlain", "BM_FamilyLimit")):
    p, e, q, l = ns(play), ns(engine), ns(plain), ns(limit)
    print(f"| {label} | {show(p)} | {show(e)} | {show(q)} | {show(l)} | **{ratio(p, l)}** | {ratio(e, q)} |")
with open(sys.argv[2], "w") as load:
    print("| objects | from the folder to the built scene |", file=load)
    print("|---|---|", file=load)
    for n in (1000, 10000):
        b = runs.get(f"BM_LoadScene/objects:{n}")
        print(f"| {n:,} | {b['real_time']:.3g} {b['time_unit']} |" if b else f"| {n:,} | - |", file=load)
EOF

# --- 2,000,000 frames whole process, beside the limit's frame from the same machine ---
wanted long && {
  echo "| workload | whole process | per frame |"
  echo "|---|---|---|"
  for scene in workload running; do
    read -r wall user rss < <(whole_run "$core" 3 "$bin" play --dt 0.02 --content "$work/$scene" "$work/long.script")
    name=$([ "$scene" = workload ] && echo "seconds (31 timers)" || echo "family (31 countdowns)")
    echo "| $name | $wall s | $(awk -v w="$wall" 'BEGIN { printf "%.0f ns", w * 1e9 / 2000000 }') |"
  done
} > "$out/long"

# Median wall time in ms of runs started with posix_spawn (the 10 ms steps of /usr/bin/time are
# too coarse for a start-up): cores, runs, command...
spawn_ms() {
  local cores="$1" runs="$2"
  shift 2
  taskset -c "$cores" python3 - "$runs" "$@" <<'EOF'
import os, statistics, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
quiet = os.open(os.devnull, os.O_WRONLY)
walls = []
for _ in range(runs):
    start = time.perf_counter()
    pid = os.posix_spawn(command[0], command, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, quiet, 1), (os.POSIX_SPAWN_DUP2, quiet, 2)])
    os.waitpid(pid, 0)
    walls.append(time.perf_counter() - start)
print(f"{statistics.median(walls) * 1000:.1f}")
EOF
}
mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }

# --- start-up: beatvolt, and the same command in the window's program (what it cost before the
# window's libraries left beatvolt) ---
window_bin="$(dirname "$bin")/beatvolt-window"
wanted startup && {
  echo "| command | wall time (median of 21) | peak resident memory | shared libraries |"
  echo "|---|---|---|---|"
  for program in "$bin" "$window_bin"; do
    [ -x "$program" ] || continue
    wall="$(spawn_ms "$core" 21 "$program" play --content "$work/family" "$work/one.script")"
    read -r _ _ rss < <(whole_run "$core" 5 "$program" play --content "$work/family" "$work/one.script")
    echo "| \`$(basename "$program") play\` of a one-frame script | $wall ms | $(mb "$rss") | $(ldd "$program" | wc -l) |"
  done
} > "$out/startup"

# --- a suite of 64 small scripts on the shipped content, one at a time and 8 at once ---
many="${MEASURE_MANY:-3-10}"  # eight cores for -j 8
mkdir -p "$work/suite"
for n in $(seq 1 64); do printf 'frames 10\nexpect frame 10\n' > "$work/suite/s$n.script"; done
wanted suite && {
  echo "| suite | -j 1 | -j 8 | speed-up |"
  echo "|---|---|---|---|"
  one="$(spawn_ms "$many" 5 "$bin" play --content "$content" -j 1 "$work/suite")"
  eight="$(spawn_ms "$many" 5 "$bin" play --content "$content" -j 8 "$work/suite")"
  echo "| 64 scripts of 10 frames | $one ms | $eight ms | $(awk -v a="$one" -v b="$eight" 'BEGIN { printf "%.1fx", a / b }') |"
} > "$out/suite"

# --- a burst of shares: 100 shares of the shipped song list, each closed after 2 frames, against
# the same frames without them; drawn (the window's program) and blank (beatvolt) captures ---
{
  echo "frames 180"
  for _ in $(seq 100); do printf 'press SongList/Toolbar/Share\nframes 2\nshare close\nframes 1\n'; done
  echo "expect share.sheets 100"
} > "$work/burst.script"
{
  echo "frames 180"
  for _ in $(seq 100); do echo "frames 3"; done
  echo "expect share.sheets 0"
} > "$work/no_burst.script"
wanted burst && {
  echo "| captures | peak resident, no shares | with the burst | more |"
  echo "|---|---|---|---|"
  for program in "$window_bin" "$bin"; do
    [ -x "$program" ] || continue
    read -r _ _ none < <(whole_run "$pair" 3 "$program" play --content "$content" "$work/no_burst.script")
    read -r _ _ burst < <(whole_run "$pair" 3 "$program" play --content "$content" "$work/burst.script")
    echo "$burst" > "$work/burst_peak.$(basename "$program")"
    kind=$([ "$program" = "$bin" ] && echo "blank (\`beatvolt play\`)" || echo "drawn (\`beatvolt-window play\`)")
    echo "| $kind | $(mb "$none") | $(mb "$burst") | **$(mb $((burst - none)))** |"
  done
} > "$out/burst"

# --- the monkey ---
wanted monkey && {
  echo "| seed | frames until it stopped | wall time (two cores) | frames per second | peak resident memory |"
  echo "|---|---|---|---|---|"
  for seed in 12 21 33; do
    /usr/bin/time -f "%e %M" -o "$work/time" taskset -c "$pair" "$bin" monkey --content "$content" --hours 24 \
      --seed "$seed" > "$work/monkey.out" 2>&1 || true
    read -r wall rss < <(tail -1 "$work/time")
    frames="$(grep -oE '[0-9,]+ frames' "$work/monkey.out" | head -1 | tr -d ', frames')"
    rate=$(awk -v f="${frames:-0}" -v w="$wall" 'BEGIN { if (w > 0) printf "%.0f", f / w; else print "-" }')
    echo "| $seed | ${frames:--} | $wall s | $rate | $(awk -v k="$rss" 'BEGIN { printf "%.0f MB", k / 1024 }') |"
  done
} > "$out/monkey"

# --- the window: a steady frame of the song list, with the inspector, and input to sound, under
# Xvfb with SDL's dummy sound driver; three runs, the median of each run's median ---
window_run() {  # cores, script, environment...
  local cores="$1" script="$2"
  shift 2
  env SDL_AUDIODRIVER=dummy "$@" taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$window_bin" run --content "$content" --script "$script" 2>&1 | grep -E 'median CPU time' || true
}
# From window-stats lines: "main_ms process_ms rasterisations allocations frames [latency_ms]".
stats_of() {
  sed -nE 's/.*: ([0-9]+) frames: median CPU time ([0-9.]+) ms on the main thread, ([0-9.]+) ms in the process; ([0-9]+) text rasterisations; ([0-9]+) heap allocations(; input to sound: median ([0-9.]+) ms)?.*/\2 \3 \4 \5 \1 \7/p'
}
median_of() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
frames_dir="tests/scenarios/window_frame"
if [ -x "$window_bin" ] && wanted window && command -v xvfb-run > /dev/null; then
  {
    echo "| SDL renderer | main thread | whole process | text rasterisations | heap allocations per frame |"
    echo "|---|---|---|---|---|"
    for renderer in opengl software; do
      : > "$work/window.$renderer"
      for _ in 1 2 3; do
        window_run "$pair" "$frames_dir/steady_frame.window" SDL_RENDER_DRIVER="$renderer" | stats_of >> "$work/window.$renderer"
      done
      name=$([ "$renderer" = opengl ] && echo "OpenGL (the default; Mesa's llvmpipe under Xvfb)" || echo "software (\`SDL_RENDER_DRIVER=software\`)")
      main=$(cut -d' ' -f1 "$work/window.$renderer" | median_of)
      process=$(cut -d' ' -f2 "$work/window.$renderer" | median_of)
      raster=$(cut -d' ' -f3 "$work/window.$renderer" | sort -n | tail -1)
      allocs=$(awk '{ print $4 / $5 }' "$work/window.$renderer" | sort -n | tail -1)
      echo "| $name | **$main ms** | $process ms | **$raster** | $allocs |"
    done
  } > "$out/window"
  {
    echo "| inspector | main thread | heap allocations per frame |"
    echo "|---|---|---|"
    : > "$work/inspector"
    for _ in 1 2 3; do window_run "$pair" "$frames_dir/inspector_frame.window" | stats_of | awk '{ print NR, $0 }' >> "$work/inspector"; done
    for phase in 1 2 3; do
      name=$(echo "never opened|open|closed again" | cut -d'|' -f"$phase")
      main=$(awk -v p="$phase" '$1 == p { print $2 }' "$work/inspector" | median_of)
      allocs=$(awk -v p="$phase" '$1 == p { print $5 / $6 }' "$work/inspector" | sort -n | tail -1)
      echo "| $name | $main ms | $allocs |"
    done
  } > "$out/inspector"
  {
    echo "| run | median input to sound | as a share of one 256-frame buffer (5.33 ms) |"
    echo "|---|---|---|"
    for run in 1 2 3; do
      latency=$(window_run "$pair" "$frames_dir/latency.window" | stats_of | awk '{ print $6 }' | tail -1)
      echo "| $run | ${latency:--} ms | $(awk -v l="${latency:-0}" 'BEGIN { printf "%.2f", l / (256000 / 48000) }') |"
    done
  } > "$out/latency"
fi

# --- bounded under hostile use: an hour, and ten minutes, of no fill at latency 0 (a failed
# rewarded load every frame), and a hundred shares (from the burst above) ---
printf 'ads fill off\nads latency 0\nframes 216000\n' > "$work/no_fill_hour.script"
printf 'ads fill off\nads latency 0\nframes 36000\n' > "$work/no_fill_minutes.script"
wanted bounded && {
  echo "| run | peak resident memory |"
  echo "|---|---|"
  read -r _ _ hour < <(whole_run "$core" 3 "$bin" play --content "$content" --log /dev/null "$work/no_fill_hour.script")
  read -r _ _ minutes < <(whole_run "$core" 3 "$bin" play --content "$content" --log /dev/null "$work/no_fill_minutes.script")
  echo "| ten minutes of no fill at latency 0, \`--log /dev/null\` | $(mb "$minutes") |"
  echo "| an hour of the same | **$(mb "$hour")** |"
  for program in "$window_bin" "$bin"; do
    [ -f "$work/burst_peak.$(basename "$program")" ] || continue
    burst="$(cat "$work/burst_peak.$(basename "$program")")"
    echo "| 100 shares of the song list, each closed after 2 frames, \`$(basename "$program") play\` | $(mb "$burst") |"
  done
} > "$out/bounded"

# --- benchmarks with plain tables ---
median_table() {  # json file, header...
  python3 - "$@" <<'EOF'
import json, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"]
print("| benchmark | time |")
print("|---|---|")
for b in runs:
    t, unit = b["real_time"], b["time_unit"]
    extra = ""
    if "frame" in b: extra = f", {b['frame'] * 1e9:.1f} ns a frame"
    print(f"| `{b['run_name']}` | {t:.3g} {unit}{extra} |")
EOF
}
for bench in frame content png render share; do
  wanted "$bench" || continue
  [ -x "$build/bench/${bench}_bench" ] || continue
  cores="$core"
  [ "$bench" = share ] && cores="$pair"
  taskset -c "$cores" "$build/bench/${bench}_bench" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json > "$work/$bench.json" 2> /dev/null || continue
  median_table "$work/$bench.json" > "$out/$bench"
done

if $print_only; then
  echo "$stamp"
  for block in "$out"/*; do echo; echo "### $(basename "$block")"; cat "$block"; done
  exit 0
fi
python3 - docs/performance.md "$out" "$stamp" <<'EOF'
import os, re, sys
path, folder, stamp = sys.argv[1:]
text = open(path).read()
def block(match):
    name = match.group(1)
    file = os.path.join(folder, name)
    if not os.path.exists(file):
        return match.group(0)
    return f"<!-- measure:{name} -->\n{stamp}\n\n{open(file).read().rstrip()}\n<!-- /measure -->"
text = re.sub(r"<!-- measure:(\w+) -->.*?<!-- /measure -->", block, text, flags=re.S)
open(path, "w").write(text)
EOF
echo "measure: docs/performance.md written ($stamp)"
for block in "$out"/*; do echo; echo "### $(basename "$block")"; cat "$block"; done
