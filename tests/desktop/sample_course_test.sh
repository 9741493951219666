#!/usr/bin/env bash
# A learner takes the whole sample course in the real player, on an X display of its own: pages turned with keys
# and clicks, answers typed, clicked, dragged and chosen from the menu bar, and the player closed in the middle and
# opened again to go on. The results file that the course writes says how the learner did.
#
#     sample_course_test.sh PLAYER COURSE
#
# Exits 77 (skipped) when the display tools are missing. With SAMPLE_COURSE_SHOTS naming a folder, a screenshot of
# each step is kept there.
set -euo pipefail
player=$1
course=$2
for tool in Xvfb openbox xdotool xwd convert; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing" >&2; exit 77; }
done

work=$(mktemp -d)
home=$work/home
mkdir -p "$home"
started=()
player_pid=
step=start
cleanup() {
    local status=$?
    if ((status != 0)); then
        echo "failed at: $step" >&2
        if [[ -s $work/player.log ]]; then cat "$work/player.log" >&2; fi
    fi
    if [[ -n $player_pid ]] && ! kill -0 "$player_pid" 2>/dev/null; then
        local ended=0
        wait "$player_pid" || ended=$?
        echo "the player had ended with $ended" >&2
        player_pid=
    fi
    if [[ -n $player_pid ]]; then kill "$player_pid" 2>/dev/null || true; fi
    for ((i = ${#started[@]} - 1; i >= 0; --i)); do kill "${started[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Waits until the command succeeds, for at most the seconds given.
poll() {
    local seconds=$1
    shift
    local until=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < until)) || return 1
        sleep 0.1
    done
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
started+=($!)
poll 10 test -s "$work/display"
export DISPLAY=:$(head -n 1 "$work/display")
openbox --sm-disable >/dev/null 2>&1 &
started+=($!)
poll 10 xdotool search --onlyvisible --class openbox >/dev/null 2>&1 || sleep 1

window=
# The player's menu bar lies over the top of its window; the stage is below it.
readonly menu_height=17

# What the player plays goes to a file, where the test can tell sound from silence.
audio=$work/audio.raw
play() {
    QUILLSCAPE_HOME=$home SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$audio "$player" "$course" >>"$work/player.log" 2>&1 &
    player_pid=$!
    window=$(xdotool search --sync --onlyvisible --name "A Tour of Quillscape" | head -n 1)
    xdotool windowactivate --sync "$window"
}

shot=0
keep_shot() {
    [[ -n ${SAMPLE_COURSE_SHOTS:-} ]] || return 0
    mkdir -p "$SAMPLE_COURSE_SHOTS"
    shot=$((shot + 1))
    xwd -silent -id "$window" | convert xwd:- "$SAMPLE_COURSE_SHOTS/$(printf %02d "$shot")-$step.png" || true
}

# The colour at a point of the stage, as rrggbb.
colour_at() {
    xwd -silent -id "$window" | convert xwd:- -format "%[hex:p{$1,$(($2 + menu_height))}]" info: 2>/dev/null |
        tr 'A-F' 'a-f' | tail -c 6
}
shows() { [[ $(colour_at "$1" "$2") == "$3" ]]; }
# A digest of the pixels of a rectangle of the stage: left, top, width, height.
digest_of() {
    xwd -silent -id "$window" | convert xwd:- -crop "$3x$4+$1+$(($2 + menu_height))" +repage rgb:- | md5sum
}
changes_from() { [[ $(digest_of "${@:2}") != "$1" ]]; }
# Waits for the colour at a point of the stage.
expect() {
    step=$1
    if ! poll 15 shows "$2" "$3" "$4"; then
        echo "at ($2, $3) the stage shows $(colour_at "$2" "$3"), not $4" >&2
        keep_shot
        return 1
    fi
    keep_shot
}

at() { xdotool mousemove --window "$window" "$1" $(($2 + menu_height)); }
click() { at "$1" "$2" && xdotool click 1; }
key() { xdotool key "$@"; }
typed() { xdotool type --delay 40 "$1" && key Return; }
drag() {
    at "$1" "$2"
    xdotool mousedown 1
    local n
    for n in 1 2 3 4 5 6 7 8; do at $(($1 + ($3 - $1) * n / 8)) $(($2 + ($4 - $2) * n / 8)); sleep 0.05; done
    xdotool mouseup 1
}

# The colours of the course.
band=264678
right=c8ecc8
wrong=f8d6c8

play
expect welcome 320 300 faf7f0
key space
expect shapes 140 230 78b4dc
click 320 300
expect buttons 330 290 e89630
click 52 232
click 330 290
sleep 0.3
key Return
expect motion 150 390 "$band"
key space
expect movie 300 370 "$band"
key space

# A movie file with sound plays twice, the second time twice as fast; what it plays is heard.
expect chimes 320 338 202838
step=chimes-heard
heard() { [[ -s $audio ]] && [[ -n $(tr -d '\0' <"$audio" | head -c 1) ]]; }
poll 15 heard
sleep 5
key space

# The next page sweeps in from the left through the wipe of the plug-in beside the course.
step=wiping
wiping() { shows 80 300 78b4dc && shows 560 300 faf7f0; }
poll 5 wiping
keep_shot
expect wiped 560 300 8c6eb4
# Keys typed while a transition runs are not kept.
sleep 0.5
key space

# Hot words lead to pages of their own, whose box says what the word means: a click on a blue word, the pointer
# over the orange one; plain words lead nowhere.
expect words 320 300 ffffff
meaning() { digest_of 60 260 520 70; }
step=plain-word
before=$(meaning)
click 90 131
sleep 1
[[ $(meaning) == "$before" ]] || { echo "a plain word led somewhere" >&2; exit 1; }
step=clicked-word
click 153 155
poll 5 changes_from "$before" 60 260 520 70
keep_shot
step=pointed-word
before=$(meaning)
at 487 155
poll 5 changes_from "$before" 60 260 520 70
keep_shot
key space

expect colours 420 240 285adc
typed blue
expect colours-wrong 60 440 "$wrong"
typed green
expect colours-right 60 440 "$right"
key space

expect stars 320 270 fac828
key y
expect stars-right 60 440 "$right"
key space

expect shapes 320 280 c85a50
click 320 280
expect shapes-wrong 60 440 "$wrong"

# Closed in the middle, the course goes on in a new session where it was left.
step=closing
xdotool key ctrl+q
poll 15 bash -c "! kill -0 $player_pid 2>/dev/null"
wait "$player_pid"
player_pid=
play
expect shapes-resumed 320 280 c85a50
click 140 280
expect shapes-right 60 440 "$right"
click 320 200

expect drag 490 300 be9664
expect drag-rolled 220 320 e89630
drag 220 320 490 305
expect drag-right 60 440 "$right"
key space

expect planets 260 280 fac828
# The Planets menu of the menu bar, and its items below it.
choose() {
    click 50 -9
    sleep 0.3
    click 60 "$1"
}
choose 27
expect planets-wrong 60 440 "$wrong"
choose 11
expect planets-right 60 440 "$right"
key space

expect fruit 450 260 c83232
click 90 232
click 90 312
expect fruit-right 60 440 "$right"
key space

expect sum 100 232 ffffff
expect sum-page 450 260 faf7f0
typed 54
expect sum-wrong 60 440 "$wrong"
typed 56
expect sum-right 60 440 "$right"
key space

step=results
results_file() { find "$home" -iname quiz-results.txt | grep -q .; }
poll 15 results_file
keep_shot
key ctrl+q
step=quitting
poll 15 bash -c "! kill -0 $player_pid 2>/dev/null"
status=0
wait "$player_pid" || status=$?
player_pid=
((status == 0)) || { echo "the player ended with $status" >&2; exit 1; }

step=checking
results=$(tr -d '\r' <"$(find "$home" -iname quiz-results.txt)")
expected=$'Right: 7\nWrong: 4\nPercent right: 63'
[[ $results == "$expected" ]] || { printf 'the results file says:\n%s\n' "$results" >&2; exit 1; }
