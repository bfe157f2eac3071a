#!/bin/sh
# Every relative link in the installed documentation (README.md and docs/) leads to a file the
# package installs. Usage: doc_links_test.sh DOC_DIR (the unpacked usr/share/doc/beatvolt)
set -u
doc_dir=$1
broken=0
checked=0
for page in $(find "$doc_dir" -name '*.md'); do
  here=$(dirname "$page")
  # Markdown links and images: ](target) or ](target "title"); anchors and web links are not files.
  for target in $(grep -oE '\]\([^) ]+' "$page" | sed 's/^](//; s/#.*//' | grep -vE '^([a-z]+:|$)'); do
    checked=$((checked + 1))
    if [ ! -e "$here/$target" ]; then
      echo "broken link in ${page#"$doc_dir"/}: $target"
      broken=$((broken + 1))
    fi
  done
done
[ "$checked" -gt 0 ] || { echo "no links found under $doc_dir"; exit 1; }
echo "$checked links checked, $broken broken"
[ "$broken" -eq 0 ]
