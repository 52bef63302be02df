# Completion of veltor-calc's commands, options and files.
_veltor_calc() {
    local cur prev command
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    command=${COMP_WORDS[1]}
    if [[ $COMP_CWORD -eq 1 ]]; then
        COMPREPLY=($(compgen -W "catalogue medium run calc update --help --version" -- "$cur"))
        return
    fi
    case $prev in
        --decimal-separator) COMPREPLY=($(compgen -W ", ." -- "$cur")); return ;;
        --program) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --output-dir) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    esac
    case $command in
        catalogue) COMPREPLY=($(compgen -W "--decimal-separator --help" -- "$cur")) ;;
        medium) COMPREPLY=($(compgen -W "--code --p --t --rho-st --n2 --co2 --composition --basis --direct --json --decimal-separator --help" -- "$cur")) ;;
        run|calc)
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--json --decimal-separator --output-dir --help" -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
            fi ;;
        update) COMPREPLY=($(compgen -W "--url --check-only --yes --no-start --public-key --program --help" -- "$cur")) ;;
    esac
}
complete -F _veltor_calc veltor-calc
