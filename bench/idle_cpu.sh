#!/usr/bin/env bash
# The processor time of the running program while it sits untouched on the main menu: starts it under its
# own Xvfb display (under openbox with WM=openbox), waits for start-up to settle, then reads the program's
# CPU ticks (user + system, every thread) from /proc/<pid>/stat over a measuring span and prints the
# share of one core. Works on a copy of the installation folder, so the saves at exit touch only the copy.
#
#   bench/idle_cpu.sh [build folder, default build/release] [seconds, default 10] [WIDTHxHEIGHT, default 1024x768]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
seconds=${2:-10}
screen=${3:-1024x768}
app=$build/app
[[ -x $app/bin/tavelion ]] || { echo "no program at $app/bin/tavelion: build the preset first" >&2; exit 1; }

work=$(mktemp -d)
display=:$((90 + RANDOM % 400))
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cp -r "$app" "$work/app"
Xvfb "$display" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
if [[ ${WM:-} == openbox ]]; then
    DISPLAY=$display openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
fi
# The start dialog's modal loop would hold the program before the main menu: a first run writes the
# options (a stop signal ends the dialog and saves them), then the start-dialog byte (offset 60) is cleared.
if [[ ! -f $work/app/options.txt ]]; then
    (cd "$work/app" && DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-} exec ./bin/tavelion >"$work/log" 2>&1) &
    first=$!
    sleep "${SETTLE_SECONDS:-8}"
    kill -TERM "$first" 2>/dev/null || true
    wait "$first" 2>/dev/null || true
fi
[[ -f $work/app/options.txt ]] && printf '\x00' | dd of="$work/app/options.txt" bs=1 seek=60 conv=notrunc 2>/dev/null
(cd "$work/app" && DISPLAY=$display SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-} exec ./bin/tavelion >"$work/log" 2>&1) &
program=$!
pids=("$program" "${pids[@]}")
sleep "${SETTLE_SECONDS:-8}"   # start-up and the loading screen
kill -0 "$program" 2>/dev/null || { echo "the program ended early:" >&2; cat "$work/log" >&2; exit 1; }
if command -v xdotool >/dev/null; then
    DISPLAY=$display xdotool search --name Tavelion windowsize %@ "${screen%x*}" "${screen#*x}" 2>/dev/null || true
    sleep 2
fi

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks "$program")
sleep "$seconds"
after=$(ticks "$program")
if [[ -n ${SHOT:-} ]]; then DISPLAY=$display import -window root "$SHOT"; fi
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle main menu: %.2f of one core (%d ticks in %d s)\n", t / hz / s, t, s }'
