# bash completion for quilo, setup, velmor, drasko, quilo-edit and quilo-init: their options,
# and the files or directories their arguments name.

_quilo_programs() {
    local current=${COMP_WORDS[COMP_CWORD]}
    local program=${COMP_WORDS[0]##*/}
    local options="-h --help --version"
    local word
    # After "--" every word is a name.
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [[ $word == -- ]]; then options=""; break; fi
    done
    case $program in
    quilo) options+=" -d" ;;
    setup) options+=" 74185296374" ;;
    velmor | drasko | quilo-edit | quilo-init) [[ -n $options ]] && options+=" --" ;;
    esac
    if [[ $current == -* && -n $options ]] || [[ $program == quilo || $program == setup ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
        return
    fi
    case $program in
    quilo-init) mapfile -t COMPREPLY < <(compgen -d -- "$current") ;;
    drasko)
        # The keyword file first (its extension is always CFG), then the files to convert.
        local position=0
        for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
            [[ $word != -* ]] && position=$((position + 1))
        done
        if ((position == 0)); then
            mapfile -t COMPREPLY < <(compgen -f -X '!*.[cC][fF][gG]' -- "$current"; compgen -d -- "$current")
        else
            mapfile -t COMPREPLY < <(compgen -f -- "$current")
        fi
        ;;
    *) mapfile -t COMPREPLY < <(compgen -f -- "$current") ;;
    esac
}
complete -o filenames -F _quilo_programs quilo setup velmor drasko quilo-edit quilo-init
