#!/usr/bin/env bash
# The running program's processor share, frames and wake-ups while the learner sits still: starts it under
# its own Xvfb display with openbox, counts its buffer swaps (a preloaded glXSwapBuffers that counts, built
# from bench/support/swap_counter.c) and reads the run time of each of its threads in nanoseconds
# (/proc/<pid>/task/*/schedstat) and their context switches (each one a wake-up) over a measuring span on
# each screen: the main menu, the list editor with the list the options name, every entry of the
# select-screen combo (each game before Start, and each game started and waiting for an answer), and the
# main menu and the list editor minimized. It does so for each background scheme and each frame size asked
# for. Works on a copy of the installation folder, so the saves at exit touch only the copy. The clock-tick
# share of /proc/<pid>/stat (whole process, including threads that ended) is printed beside it as a check.
#
#   bench/idle_cpu.sh [build folder, default build/release] [seconds per screen, default 5]
#   SCHEMES="Blue Sky" SIZES="default 1300x1160" LIST=0 THREADS=1 KEEP_LOG=file bench/idle_cpu.sh
# SIZES are frame sizes (default: the one the program starts with; 1300x1160 gives a view of about
# 1280x1000); LIST is the index of the list opened (0 Animals, 23 words); THREADS=1 adds, under each row,
# the threads that ran in the span; AUDIO is the SDL audio driver (default dummy, which has a device);
# ENTRIES the combo entries visited (default 1 to 8; 8 is Pronunciation); REST the seconds each screen is
# left before its span (default 2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-5}
schemes=${SCHEMES:-Blue White Black Sky}
sizes=${SIZES:-default 1300x1160}
list=${LIST:-0}
source "$root/bench/support/installation_on_own_display.sh"
preload_library swap_counter.c swapcount.so
start_own_display
SDL_AUDIODRIVER=${AUDIO:-dummy} copy_installation "${SETTLE_SECONDS:-8}"

program=
frame=
start_program() {
    : >"$work/swaps"
    (cd "$work/app" && SDL_AUDIODRIVER=${AUDIO:-dummy} SWAP_COUNT_FILE="$work/swaps" LD_PRELOAD="$work/swapcount.so" \
        exec ./bin/tavelion >"${KEEP_LOG:-$work/log}" 2>&1) &
    program=$!
    sleep "${SETTLE_SECONDS:-8}"
    kill -0 "$program" 2>/dev/null || { echo "the program ended early:" >&2; cat "$work/log" >&2; exit 1; }
    frame=$(xdotool search --name "Tavelion - " | head -1)
}
stop_program() {
    kill -TERM "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
}
swaps() { od -An -t u8 "$work/swaps" 2>/dev/null | tr -d ' ' || echo 0; }
ticks() { awk '{print $14 + $15}' "/proc/$program/stat"; }
hz=$(getconf CLK_TCK)
# One line per thread: id, name, nanoseconds run, context switches.
threads() {
    local task ns name switches
    for task in /proc/"$program"/task/*; do
        read -r ns _ <"$task/schedstat" 2>/dev/null || continue
        name=$(tr ' ' _ <"$task/comm" 2>/dev/null) || continue
        switches=$(awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' "$task/status" 2>/dev/null) || continue
        echo "${task##*/} $name $ns $switches"
    done
}
# The pointer rests outside the frame, so no hover reaches the scene.
rest_pointer() { xdotool mousemove 1590 1290; }
measure() {  # scheme [seconds of rest before the span]
    rest_pointer
    sleep "${2:-${REST:-2}}"
    local t0 s0 t1 s1 before after
    before=$(threads); t0=$(ticks); s0=$(swaps)
    sleep "$seconds"
    after=$(threads); t1=$(ticks); s1=$(swaps)
    if [[ -n ${SHOT:-} ]]; then import -window root "$SHOT-${label// /_}-$1.png"; fi
    # A thread that began in the span counts whole; one that ended in it is missing from the nanoseconds
    # (the ticks column still holds it).
    awk -v name="$1" -v t=$((t1 - t0)) -v s=$((${s1:-0} - ${s0:-0})) -v hz="$hz" -v span="$seconds" \
        -v label="$label" -v detail="${THREADS:-0}" '
        FNR == NR { ns0[$1] = $3; sw0[$1] = $4; next }
        {
            dns = $3 - ns0[$1]; dsw = $4 - sw0[$1]; ns += dns; sw += dsw
            if (dns > 0 || dsw > 0) { key = $2; tns[key] += dns; tsw[key] += dsw }
        }
        END {
            printf "%-34s %-6s %7.3f %% %6.2f %% %7.1f %8.1f\n", label, name, 100 * ns / 1e9 / span,
                100 * t / hz / span, s / span, sw / span
            if (detail == 1) for (k in tns) printf "    %-30s %7.3f %% %8.1f wake-ups/s\n", k,
                100 * tns[k] / 1e9 / span, tsw[k] / span
        }' <(echo "$before") <(echo "$after")
}
combo_at=0
choose_combo() {  # entry index of the select-screen combo
    eval "$(xdotool getwindowgeometry --shell "$frame")"
    xdotool mousemove $((X + 183)) $((Y + 25)) click 1
    sleep 0.7
    local step=$(($1 - combo_at)) key=Down
    ((step < 0)) && { key=Up; step=$((-step)); }
    for ((i = 0; i < step; ++i)); do xdotool key "$key"; sleep 0.1; done
    xdotool key Return
    combo_at=$1
    sleep 2
}
# Start, the select-screen bar's first button after the combo.
press_start() {
    eval "$(xdotool getwindowgeometry --shell "$frame")"
    xdotool mousemove $((X + START_X)) $((Y + 25)) click 1
}
START_X=${START_X:-235}
entries=("Edit List" "Listen" "Recognize List" "Learn List. Part 1" "Learn List. Part 2" "Read List"
    "Sentence Building" "Spell words" "Pronunciation")
# The entries that are games with a Start button.
games=" 2 3 4 5 6 7 "

echo "screen                             scheme     CPU    (ticks) frames/s wake-ups/s"
for size in $sizes; do
    for scheme in $schemes; do
        # Sky, Blue, White, Black are options bytes 3 to 6; the start dialog (byte 60) stays off.
        for offset in 3 4 5 6; do set_byte $offset 0; done
        case $scheme in Sky) set_byte 3 1 ;; Blue) set_byte 4 1 ;; White) set_byte 5 1 ;; Black) set_byte 6 1 ;; esac
        set_byte 60 0
        set_int 56 "$list"
        start_program
        [[ $size != default ]] && { xdotool windowsize "$frame" "${size%x*}" "${size#*x}"; sleep 2; }
        label="main menu ($size)"; measure "$scheme"
        xdotool windowminimize "$frame"
        sleep 1
        label="main menu minimized"; measure "$scheme"
        xdotool windowactivate --sync "$frame" 2>/dev/null || xdotool windowmap "$frame"
        sleep 2
        # Open, at the bottom left of the list-selection window, opens the list it shows selected.
        for id in $(xdotool search --onlyvisible --pid "$program"); do
            eval "$(xdotool getwindowgeometry --shell "$id")"
            if ((WIDTH > 480 && WIDTH < 620 && HEIGHT > 300 && HEIGHT < 440)); then
                xdotool mousemove $((X + 48)) $((Y + HEIGHT - 23)) click 1
                break
            fi
        done
        sleep 3
        frame=$(xdotool search --name "Tavelion - " | head -1)
        combo_at=0
        label="Edit List ($size)"; measure "$scheme"
        for entry in ${ENTRIES:-1 2 3 4 5 6 7 8}; do
            choose_combo "$entry"
            label="${entries[$entry]} ($size)"; measure "$scheme"
            if [[ $games == *" $entry "* ]]; then
                press_start
                # The first word is asked (spoken, in the listening games) and then nothing is due.
                label="${entries[$entry]} answering ($size)"; measure "$scheme" "${ANSWER_REST:-6}"
            fi
        done
        choose_combo 0
        xdotool windowminimize "$frame"
        sleep 1
        label="Edit List minimized"; measure "$scheme"
        stop_program
    done
done
