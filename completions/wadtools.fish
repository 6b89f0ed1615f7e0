# Fish completion for the four programs of hexen-wad-tools. The same file is
# installed under each program's name and completes the program it is named for.
set -l program (basename (status current-filename) .fish)

# One option: the programs that take it (c mapcensus, s mapscout, l lumpsift,
# w wadlisting), its short name (or -), its long name, its help, and what
# follows it: nothing, the values it takes, @file, @folder, or @value (a value
# of its own, not completed).
function __wadtools_option -a program programs short long help value
    set -l letter
    switch $program
        case mapcensus
            set letter c
        case mapscout
            set letter s
        case lumpsift
            set letter l
        case wadlisting
            set letter w
    end
    string match -q -- "*$letter*" $programs; or return
    set -l spec -c $program -l $long -d $help
    test "$short" != -; and set -a spec -s $short
    switch "$value"
        case ''
        case @file
            set -a spec -r -F
        case @folder
            set -a spec -x -a '(__fish_complete_directories)'
        case @value
            set -a spec -x
        case '*'
            set -a spec -x -a $value
    end
    complete $spec
end

# One line per option.
__wadtools_option $program cslw h help 'show the help' ''
__wadtools_option $program cslw - version 'show the name and version' ''
__wadtools_option $program cl l listing 'a DIR /W listing whose WADs are examined' @file
__wadtools_option $program cs m mode 'player mode' 'single cooperative deathmatch s c d coop dm'
__wadtools_option $program cs c classes 'player classes' 'F C M FC CM FM FCM'
__wadtools_option $program cs - own 'own class after several classes' 'F C M'
__wadtools_option $program cs s skill 'skill levels' '1 2 3 4 5 6 7'
__wadtools_option $program cl o report 'append to this text file' @file
__wadtools_option $program c f format 'what goes to standard output' 'text json csv'
__wadtools_option $program c q quiet 'nothing on standard output' ''
__wadtools_option $program c - pictures 'also a picture of every map in this folder' @folder
__wadtools_option $program c - web 'also a web site of the census in this folder' @folder
__wadtools_option $program c - picture-format "the pictures' format" 'svg png'
__wadtools_option $program c - balance 'balance figures per skill level, hub and FILE' ''
__wadtools_option $program c - compare 'what changed from OLD to NEW, in place of FILEs' @file
__wadtools_option $program c - textconv 'the census one fact a line, for git diff' @file
__wadtools_option $program c - require 'a rule FIELD OP NUMBER checked (exit 3 when not met)' 'monsters monster_hp health armor blue_mana green_mana mana hp_per_health hp_per_mana coop_starts deathmatch_starts exits ends crushers teleporters movers reject_size hub: total:'
__wadtools_option $program s p pace 'the pace' 'slow medium fast s m f'
__wadtools_option $program s - pause 'pause even with no terminal' ''
__wadtools_option $program csl - entry-limit 'largest archive entry unpacked (bytes; K, M, G)' @value
__wadtools_option $program cl j jobs 'workers at once, 1 to 256' @value
__wadtools_option $program csl - archive-limit 'most bytes unpacked from one archive (bytes; K, M, G)' @value
__wadtools_option $program w r recursive 'the folders below too' ''

# The inputs: folders, and WADs and archives by their names in any case.
function __wadtools_inputs
    set -l token (commandline -ct)
    __fish_complete_directories $token
    for name in $token*
        test -f $name; and string match -qir '\.(wad|pk3|zip)$' -- $name; and echo $name
    end
end
if test $program = wadlisting
    complete -c $program -f -a '(__fish_complete_directories)'
else
    complete -c $program -f -a '(__wadtools_inputs)'
end
