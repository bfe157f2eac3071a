# bash completion for beatvolt: subcommands, each one's options, and the files they take
# (scenario scripts and folders of them, settings, content folders). Keep the option lists to what
# `beatvolt SUBCOMMAND --help` prints: tests/packaging/completion_test.sh checks them.

_beatvolt_options() {
    local host="--content --settings --scene --platform --locale --dt --fixed-dt --log --timeline"
    case $1 in
        play) echo "-h --help $host -j --jobs --junit --filter --shard -q --quiet --output --update-screenshots" ;;
        run) echo "-h --help $host --script --record --inspect" ;;
        check) echo "-h --help --content --settings" ;;
        monkey) echo "-h --help --content --settings --scene --seed --hours --save --shrink --seeds -j --jobs --junit --shard -q --quiet" ;;
        shrink) echo "-h --help --content --settings --scene -o --output -j --jobs -q --quiet" ;;
    esac
}

# Files ending in one of the given extensions, and folders to look into.
_beatvolt_files() {
    local ext=$1 IFS=$'\n'
    if declare -F _filedir >/dev/null; then
        _filedir "$ext"
    else
        COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "!*.@($ext)" -- "$cur"))
    fi
}

_beatvolt() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    local subcommand="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            play | run | check | monkey | shrink) subcommand=${COMP_WORDS[i]}; break ;;
        esac
    done
    if [[ -z $subcommand ]]; then
        COMPREPLY=($(compgen -W "play run check monkey shrink --help --version" -- "$cur"))
        return
    fi
    case $prev in
        --content | --output)
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$cur"))
            return ;;
        --settings) _beatvolt_files toml; return ;;
        --script | --record | --save | -o) _beatvolt_files script; return ;;
        --timeline) _beatvolt_files 'svg|html'; return ;;
        --junit) _beatvolt_files xml; return ;;
        --log)
            local IFS=$'\n'
            COMPREPLY=($(compgen -f -- "$cur"))
            return ;;
        --platform) COMPREPLY=($(compgen -W "android ios desktop" -- "$cur")); return ;;
        --scene | --locale | --dt | --fixed-dt | -j | --jobs | --filter | --shard | --seed | --seeds | --hours)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_beatvolt_options "$subcommand")" -- "$cur"))
        [[ $subcommand == play && $cur == - ]] && COMPREPLY+=(-)  # the console
        return
    fi
    if [[ $subcommand == play || $subcommand == shrink ]]; then
        _beatvolt_files script
        [[ $subcommand == play && -z $cur ]] && COMPREPLY+=(-)
    fi
}
complete -F _beatvolt beatvolt
