#!/bin/sh
# BEATVOLT loads ICU only for a locale other than C, and such a locale's symbols still reach the
# labels through the whole program: each row plays a countdown that shows its seconds with two
# decimals under a locale (--locale, the settings' or the environment's) and says whether ICU's
# libraries may be loaded. The loader's own log (LD_DEBUG=files) lists every library it opens,
# those opened later by dlopen too; the rows that must load ICU show the check can see it.
set -eu
beatvolt=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/content/scenes"
echo '{ "scenes": ["scenes/clock.json"] }' > "$scratch/content/build.json"
echo '{ "name": "Clock", "objects": [ { "name": "Seconds",
  "components": [ { "type": "Label" }, { "type": "CountdownTimer" } ] } ] }' \
  > "$scratch/content/scenes/clock.json"
echo 'locale = "de-DE"' > "$scratch/german.toml"

if ldd "$beatvolt" | grep -i 'libicu'; then
  echo "$beatvolt links ICU: every start loads it"
  exit 1
fi

failed=0
# environment | options | frames at 0.02 s | the label then | ICU loaded (yes/no)
while IFS='|' read -r environment options frames text icu; do
  printf 'dt 0.02\nframes %s\nexpect Seconds.text "%s"\n' "$frames" "$text" > "$scratch/row.script"
  # shellcheck disable=SC2086 # the row's words are split on purpose
  if ! env -u LC_ALL -u LC_NUMERIC -u LANG $environment LD_DEBUG=files \
      "$beatvolt" play --content "$scratch/content" $options "$scratch/row.script" \
      > "$scratch/out" 2> "$scratch/loader"; then
    echo "row [$environment | $options]: the run failed"
    grep -hv '^ *[0-9]*:' "$scratch/out" "$scratch/loader" || true
    failed=1
  fi
  if grep -q 'file=libicu' "$scratch/loader"; then loaded=yes; else loaded=no; fi
  if [ "$loaded" != "$icu" ]; then
    echo "row [$environment | $options]: ICU loaded: $loaded, expected $icu"
    failed=1
  fi
done <<ROWS
LC_ALL=C||1|4.98|no
LANG=C.UTF-8||1|4.98|no
||300|-1.00|no
LC_ALL=POSIX|--locale C|300|-1.00|no
LC_ALL=C|--locale de-DE|1|4,98|yes
LC_ALL=C|--locale sv-SE|300|−1,00|yes
LC_ALL=C|--settings $scratch/german.toml|1|4,98|yes
LANG=de_DE.UTF-8||1|4,98|yes
ROWS
exit $failed
