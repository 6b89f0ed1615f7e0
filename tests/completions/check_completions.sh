#!/usr/bin/env bash
# The shell completions of the four programs: bash answers with the values
# after an option, the options and the inputs; zsh's and fish's files load
# and offer the same values.
#   check_completions.sh COMPLETIONS-FOLDER
set -uo pipefail
export LC_ALL=C
completions=$1
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir sub
touch MAPS.WAD maps.Pk3 old.zip notes.txt

expect() {  # expect WHAT EXPECTED GOT
  if [[ $2 != "$3" ]]; then
    printf '%s:\n  expected: %s\n  got:      %s\n' "$1" "$2" "$3"
    failed=1
  fi
}

# shellcheck source=/dev/null
source "$completions/wadtools.bash"
# The words of a command line being completed, the last one under the cursor.
bashAnswers() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _wadtools_complete "$1"
  ((${#COMPREPLY[@]} == 0)) || printf '%s ' "${COMPREPLY[@]}"
}
expect "bash, mapcensus --mode" "single cooperative deathmatch s c d coop dm " "$(bashAnswers mapcensus --mode '')"
expect "bash, mapcensus -f" "text json csv " "$(bashAnswers mapcensus -f '')"
expect "bash, mapcensus --format=j" "json " "$(bashAnswers mapcensus --format = j)"
expect "bash, mapcensus -c F" "F FC FM FCM " "$(bashAnswers mapcensus -c F)"
expect "bash, mapscout -p" "slow medium fast s m f " "$(bashAnswers mapscout -p '')"
expect "bash, mapcensus --pic" "--pictures --picture-format " "$(bashAnswers mapcensus --pic)"
expect "bash, mapscout --pa" "--pace --pause " "$(bashAnswers mapscout --pa)"
expect "bash, mapcensus --web" "sub " "$(bashAnswers mapcensus --web '')"
expect "bash, lumpsift takes no --mode" "" "$(bashAnswers lumpsift --mo)"
expect "bash, mapcensus --jo" "--jobs " "$(bashAnswers mapcensus --jo)"
expect "bash, mapscout takes no --jobs" "" "$(bashAnswers mapscout --jo)"
expect "bash, mapcensus --req" "--require " "$(bashAnswers mapcensus --req)"
expect "bash, mapcensus --compare" "MAPS.WAD maps.Pk3 notes.txt old.zip sub " \
  "$(bashAnswers mapcensus --compare '' | tr ' ' '\n' | sort | tr '\n' ' ')"
expect "bash, mapcensus --te" "--textconv " "$(bashAnswers mapcensus --te)"
expect "bash, mapcensus --require hp" "hp_per_health hp_per_mana " "$(bashAnswers mapcensus --require hp)"
expect "bash, the inputs" "MAPS.WAD maps.Pk3 old.zip sub " "$(bashAnswers mapcensus -q '' | tr ' ' '\n' | sort | tr '\n' ' ')"
expect "bash, wadlisting's folders" "sub " "$(bashAnswers wadlisting '')"
expect "bash, every program" "4" "$(complete -p mapcensus mapscout lumpsift wadlisting | grep -c _wadtools_complete)"

# zsh: the specifications the file hands to _arguments.
zshSpecs() {
  zsh -fc '_arguments() { print -rl -- "$@" }; _files() {}; service=$1; source "$2"' zsh "$1" "$completions/_hexen_wad_tools"
}
expect "zsh parses" "" "$(zsh -n "$completions/_hexen_wad_tools" 2>&1)"
expect "zsh, mapcensus --mode" "*--mode[player mode]:value:(single cooperative deathmatch s c d coop dm)" \
  "$(zshSpecs mapcensus | grep -F -- '*--mode[')"
expect "zsh, mapcensus -f" "*-f[what goes to standard output]:value:(text json csv)" \
  "$(zshSpecs mapcensus | grep -F -- '*-f[')"
expect "zsh, mapscout has no -f" "" "$(zshSpecs mapscout | grep -F -- '*-f[')"
expect "zsh, mapcensus --balance" "*--balance[balance figures per skill level, hub and FILE]" \
  "$(zshSpecs mapcensus | grep -F -- '*--balance[')"

# fish: the file is named for the program it completes.
for program in mapcensus mapscout; do cp "$completions/wadtools.fish" "$program.fish"; done
fishAnswers() {
  fish --no-config -c "source $1.fish; complete -C '$2'" | cut -f1 | tr '\n' ' '
}
expect "fish, mapcensus --mode" "c coop cooperative d deathmatch dm s single " "$(fishAnswers mapcensus 'mapcensus --mode ')"
expect "fish, mapcensus -f" "csv json text " "$(fishAnswers mapcensus 'mapcensus -f ')"
expect "fish, mapscout --pa" "--pace --pause " "$(fishAnswers mapscout 'mapscout --pa')"
expect "fish, the inputs" "MAPS.WAD maps.Pk3 old.zip sub/ " "$(fishAnswers mapcensus 'mapcensus ' | tr ' ' '\n' | sort | tr '\n' ' ')"

exit $failed
