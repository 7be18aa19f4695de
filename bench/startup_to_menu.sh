#!/usr/bin/env bash
# Exec to the first frame of the main menu's picture, as the learner waits for it: starts the installed
# program several times under its own Xvfb display with openbox and times, with a preloaded glXSwapBuffers
# built from bench/support/first_menu_frame.c, the first presented frame that shows more than the loading
# bar. The start dialog is switched off in the options, so that frame is the main menu. Each run is ended by
# a stop signal once its frame is seen. Works on a copy of the installation folder, so the saves at exit
# touch only the copy. Prints each run (exec to the first loading frame, to the main menu, frames presented
# before it) and the medians.
#
#   bench/startup_to_menu.sh [build folder, default build/release] [runs, default 9]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
runs=${2:-9}
source "$root/bench/support/installation_on_own_display.sh"
preload_library first_menu_frame.c menuframe.so
start_own_display
export SDL_AUDIODRIVER=dummy
copy_installation "${SETTLE_SECONDS:-6}"
# The start dialog's flag, options byte 60, off.
set_byte 60 0

one_run() {
    rm -f "$work/frame"
    (cd "$work/app" && MENU_FRAME_FILE="$work/frame" LD_PRELOAD="$work/menuframe.so" \
        MENU_FRAME_T0=${EPOCHREALTIME/./} exec ./bin/tavelion >"$work/log" 2>&1) &
    local program=$! waited=0
    while [[ ! -s $work/frame ]] && ((waited < 200)); do sleep 0.05; waited=$((waited + 1)); done
    kill -TERM "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    [[ -s $work/frame ]] || { echo "no main-menu frame within 10 s:" >&2; cat "$work/log" >&2; exit 1; }
    cat "$work/frame"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "run  first loading frame ms  main menu frame ms  frames before"
: >"$work/results"
for ((run = 1; run <= runs; ++run)); do
    read -r first menu frames < <(one_run)
    echo "$first $menu $frames" >>"$work/results"
    awk -v r="$run" -v f="$first" -v m="$menu" -v n="$frames" 'BEGIN { printf "%3d  %22.1f  %18.1f  %13d\n", r, f / 1000, m / 1000, n }'
done
printf 'median %20.1f  %18.1f\n' "$(cut -d' ' -f1 "$work/results" | median | awk '{ print $1 / 1000 }')" \
    "$(cut -d' ' -f2 "$work/results" | median | awk '{ print $1 / 1000 }')"
