#!/bin/bash
# The shell completions offer exactly the options `beatvolt SUBCOMMAND --help` lists, the
# subcommands first, and scenario scripts (and folders, and - for the console) after `play`.
# Usage: completion_test.sh BEATVOLT BASH_COMPLETION ZSH_COMPLETION
set -u
beatvolt=$(realpath "$1") bash_file=$(realpath "$2") zsh_file=$(realpath "$3")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Option names of one subcommand's --help, one a line, sorted.
help_options() {
  "$beatvolt" "$1" --help | grep -E '^ +-' | grep -oE '^ +(-[a-z],)?--[a-z-]+' |
    tr -d ' ' | tr ',' '\n' | sort -u
}

same_set() {  # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    fail "$1: expected"$'\n'"$2"$'\n'"got"$'\n'"$3"
  fi
}

# bash: run the completion function as bash would, for a line typed so far.
bash_complete() {  # WORDS...
  bash -c '
    [ -f /usr/share/bash-completion/bash_completion ] && . /usr/share/bash-completion/bash_completion
    . "$0"
    COMP_WORDS=("$@"); COMP_CWORD=$(( $# - 1 ))
    _beatvolt
    printf "%s\n" "${COMPREPLY[@]}" | sort -u' "$bash_file" "$@"
}

same_set "bash: subcommands" "$(printf '%s\n' --help --version check monkey play run shrink | sort)" \
  "$(bash_complete beatvolt '')"
for sub in play run check monkey shrink; do
  same_set "bash: $sub options" "$(help_options $sub)" "$(bash_complete beatvolt $sub - | grep -v '^-$')"
done

# Scripts and folders, not other files, in a scratch folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/suite"
touch "$scratch/tour.script" "$scratch/notes.txt" "$scratch/settings.toml"
cd "$scratch"
same_set "bash: play's scripts" "$(printf '%s\n' - suite tour.script | sort)" \
  "$(bash_complete beatvolt play '')"
same_set "bash: --settings takes TOML" "$(printf '%s\n' settings.toml suite | sort)" \
  "$(bash_complete beatvolt check --settings '')"

# zsh: the completion's _arguments specs for each subcommand, the option names out of them.
zsh_options() {  # SUBCOMMAND
  zsh -f -c '
    _arguments() { [[ $1 == -S ]] && shift; local word; for word in "$@"; do print -r -- $word; done }
    _alternative() { : }
    eval "_beatvolt() { $(<$0) }"
    words=(beatvolt $1 ""); CURRENT=3
    _beatvolt' "$zsh_file" "$1" |
    sed -E 's/^\([^)]*\)//' | grep -E '^-' | sed -E 's/(\[|:).*//' | sort -u
}
zsh_subcommands() {
  zsh -f -c '
    _arguments() { local word; for word in "$@"; do print -r -- $word; done }
    eval "_beatvolt() { $(<$0) }"
    words=(beatvolt ""); CURRENT=2
    _beatvolt' "$zsh_file" | sed -E 's/^\([^)]*\)//' |
    grep -oE '^--?[a-z-]+|[a-z]+\\:' | tr -d '\\:' | sort -u
}
same_set "zsh: subcommands" "$(printf '%s\n' --help --version -h check monkey play run shrink | sort)" \
  "$(zsh_subcommands)"
for sub in play run check monkey shrink; do
  same_set "zsh: $sub options" "$(help_options $sub)" "$(zsh_options $sub)"
done

[ "$failures" -eq 0 ] && echo "completion: all checks hold"
exit $((failures > 0))
