#!/usr/bin/env bash
# What a newcomer meets when the player cannot play: each trouble ends the run with status 1 and says why on
# standard error. A missing sound device is said too, though the player plays on without one. The dummy display
# answers every alert with its default button and cancels the open-file dialog.
#
#     troubles_test.sh PLAYER COURSE
set -euo pipefail
player=$1
course=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
declare -i failures=0

# expect NAME TEXT COMMAND...: the command ends with 1 and its standard error holds the text.
expect() {
    local name=$1 text=$2 status=0
    shift 2
    timeout 30 "$@" >"$work/out" 2>&1 || status=$?
    if ((status != 1)) || { [[ -n $text ]] && ! grep -qF -- "$text" "$work/out"; }; then
        echo "$name: ended with $status, expected 1 and \"$text\"; it said:" >&2
        cat "$work/out" >&2
        failures+=1
    fi
}

mkdir -p "$work/home"
export QUILLSCAPE_HOME=$work/home
head -c 4000 "$course" >"$work/cut short.qpp"

expect "no display" "no display can be had" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$player" "$course"
expect "missing piece" "$work/gone.qpp: there is no such piece" env SDL_VIDEODRIVER=dummy "$player" "$work/gone.qpp"
expect "damaged piece" "\"cut short.qpp\" cannot be opened" env SDL_VIDEODRIVER=dummy "$player" "$work/cut short.qpp"
expect "no piece chosen" "" env SDL_VIDEODRIVER=dummy "$player"
# The alert's beep finds no sound device.
expect "no sound" "no sound can be played" \
    env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=none "$player" "$work/cut short.qpp"

# A home that cannot be written: said at start, and the course, which keeps its learner's place, does not open
# without its records. Permissions bind only a user other than root.
mkdir -p "$work/locked"
chmod a-w "$work/locked"
as_learner=()
if ((EUID == 0)); then
    if command -v setpriv >/dev/null; then
        chmod a+rx "$work"
        as_learner=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        # A player in a folder only root may enter cannot be run by anybody else.
        "${as_learner[@]}" test -x "$player" -a -r "$course" || as_learner=(skip)
    else
        as_learner=(skip)
    fi
fi
if [[ ${as_learner[0]:-} != skip ]]; then
    expect "locked home" "Tour.rec\" cannot be opened" \
        "${as_learner[@]}" env SDL_VIDEODRIVER=dummy QUILLSCAPE_HOME="$work/locked" "$player" "$course"
    grep -qF "cannot hold drive C:" "$work/out" || { echo "locked home: no word of the home" >&2; failures+=1; }
fi
((failures == 0))
