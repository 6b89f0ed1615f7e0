# Bash completion for mapcensus, mapscout, lumpsift and wadlisting. The same
# file is installed under each program's name; any of them serves all four.

# One line per option: the programs that take it (c mapcensus, s mapscout,
# l lumpsift, w wadlisting), its names, and what follows it: nothing, the
# values it takes, @file, @folder, or @value (a value of its own, not completed).
_wadtools_options=(
  "cslw|-h --help|"
  "cslw|--version|"
  "cl|-l --listing|@file"
  "cs|-m --mode|single cooperative deathmatch s c d coop dm"
  "cs|-c --classes|F C M FC CM FM FCM"
  "cs|--own|F C M"
  "cs|-s --skill|1 2 3 4 5 6 7"
  "cl|-o --report|@file"
  "c|-f --format|text json csv"
  "c|-q --quiet|"
  "c|--pictures|@folder"
  "c|--web|@folder"
  "c|--picture-format|svg png"
  "c|--balance|"
  "c|--compare|@file"
  "c|--textconv|@file"
  "c|--require|monsters monster_hp health armor blue_mana green_mana mana hp_per_health hp_per_mana coop_starts deathmatch_starts exits ends crushers teleporters movers reject_size hub: total:"
  "s|-p --pace|slow medium fast s m f"
  "s|--pause|"
  "csl|--entry-limit|@value"
  "cl|-j --jobs|@value"
  "csl|--archive-limit|@value"
  "w|-r --recursive|"
)

# The values after `option` for the word `cur`, into COMPREPLY; false when
# the option takes none.
_wadtools_values() {
  local letter=$1 option=$2 cur=$3 line programs names value word
  for line in "${_wadtools_options[@]}"; do
    IFS='|' read -r programs names value <<<"$line"
    [[ $programs == *"$letter"* && -n $value ]] || continue
    for word in $names; do
      [[ $word == "$option" ]] || continue
      case $value in
        @file) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -f -- "$cur") ;;
        @folder) compopt -o filenames 2>/dev/null; mapfile -t COMPREPLY < <(compgen -d -- "$cur") ;;
        @value) COMPREPLY=() ;;
        *) mapfile -t COMPREPLY < <(compgen -W "$value" -- "$cur") ;;
      esac
      return 0
    done
  done
  return 1
}

_wadtools_complete() {
  local letter
  case ${1##*/} in
    mapcensus) letter=c ;;
    mapscout) letter=s ;;
    lumpsift) letter=l ;;
    wadlisting) letter=w ;;
    *) return 0 ;;
  esac
  local cur=${COMP_WORDS[COMP_CWORD]} prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  COMPREPLY=()
  # --option value, and --option=value, which bash splits at the "=" too.
  if [[ $cur == "=" ]]; then
    cur=""
  elif [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
    prev=${COMP_WORDS[COMP_CWORD - 2]}
  fi
  if [[ $cur == --*=* ]] && _wadtools_values "$letter" "${cur%%=*}" "${cur#*=}"; then return 0; fi
  if [[ $prev == -* ]] && _wadtools_values "$letter" "$prev" "$cur"; then return 0; fi
  if [[ $cur == -?* ]]; then
    local line programs names value options=""
    for line in "${_wadtools_options[@]}"; do
      IFS='|' read -r programs names value <<<"$line"
      [[ $programs == *"$letter"* ]] && options+=" $names"
    done
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return 0
  fi
  # The inputs: folders, and WADs and archives by their names in any case.
  compopt -o filenames 2>/dev/null
  local name
  while IFS= read -r name; do
    if [[ -d $name ]]; then
      COMPREPLY+=("$name")
    elif [[ $letter != w ]]; then
      case ${name,,} in *.wad | *.pk3 | *.zip) COMPREPLY+=("$name") ;; esac
    fi
  done < <(compgen -f -- "$cur")
  return 0
}

complete -F _wadtools_complete mapcensus mapscout lumpsift wadlisting
