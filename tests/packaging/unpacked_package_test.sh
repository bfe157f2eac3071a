#!/bin/sh
# Unpacks the .deb in PACKAGE_DIR into a scratch folder and runs the app from there, started in
# another folder, so it finds its content only where the package put it.
set -eu
package_dir=$1
script=$2
deb=$(ls "$package_dir"/beatvolt_*.deb)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
for file in usr/bin/beatvolt usr/libexec/beatvolt/beatvolt-window usr/share/beatvolt/content/build.json \
            usr/share/applications/beatvolt.desktop usr/share/icons/hicolor/scalable/apps/beatvolt.svg \
            usr/share/doc/beatvolt/README.md usr/share/doc/beatvolt/docs/scenarios.md \
            usr/share/doc/beatvolt/copyright usr/share/doc/beatvolt/changelog.gz \
            usr/share/man/man1/beatvolt.1.gz usr/share/man/man1/beatvolt-play.1.gz \
            usr/share/bash-completion/completions/beatvolt usr/share/zsh/vendor-completions/_beatvolt; do
  [ -e "$scratch/root/$file" ] || { echo "the package lacks $file"; exit 1; }
done
# ICU is opened only when a locale other than C asks for it, so no program names it as a library
# it needs (dpkg-shlibdeps cannot see it): the package must.
dpkg-deb -f "$deb" Depends | grep -q 'libicu[0-9]' || {
  echo "the package does not depend on ICU, which beatvolt opens for a locale other than C"
  exit 1
}
sh "$(dirname "$0")/doc_links_test.sh" "$scratch/root/usr/share/doc/beatvolt"
# The programs as installed: beatvolt starts without what only the window's program needs.
sh "$(dirname "$0")/../app/window_libraries_test.sh" "$scratch/root/usr/bin/beatvolt" \
  "$scratch/root/usr/libexec/beatvolt/beatvolt-window"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
"$scratch/root/usr/bin/beatvolt" --version
"$scratch/root/usr/bin/beatvolt" check
"$scratch/root/usr/bin/beatvolt" play "$script"
# A run that draws is handed to the window's program, which finds it and the content from there.
printf 'frames 1\nscreenshot drawn.png\n' > drawn.script
"$scratch/root/usr/bin/beatvolt" play drawn.script
[ -s drawn.png ] || { echo "play of a screenshot line wrote no drawn.png"; exit 1; }
