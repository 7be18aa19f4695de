# Sourced by the benchmarks that run the installed program: a copy of the installation under its own Xvfb
# display with openbox, so the saves at exit touch only the copy and no other window gets in the way.
# Expects $root (the source tree) and $build (the build folder); sets $app, $work, $display and DISPLAY.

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

# preload_library SOURCE NAME: builds bench/support/SOURCE into $work/NAME, to be preloaded in the program.
preload_library() { gcc -shared -fPIC -O2 -o "$work/$2" "$root/bench/support/$1" -ldl; }

start_own_display() {
    Xvfb "$display" -screen 0 1600x1300x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    DISPLAY=$display openbox >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    export DISPLAY=$display
}

# copy_installation SETTLE_SECONDS: the copy in $work/app. A first run writes the options (a stop signal ends
# the start dialog and saves them); it also brings the installation's files into the page cache, as any
# start after the first finds them.
copy_installation() {
    cp -r "$app" "$work/app"
    [[ -f $work/app/options.txt ]] && return
    (cd "$work/app" && exec ./bin/tavelion >"$work/log" 2>&1) &
    local first=$!
    sleep "$1"
    kill -TERM "$first" 2>/dev/null || true
    wait "$first" 2>/dev/null || true
}

# One byte, or a small little-endian int, of options.txt at its offset.
set_byte() { printf "\\x$(printf %02x "$2")" | dd of="$work/app/options.txt" bs=1 seek="$1" conv=notrunc 2>/dev/null; }
set_int() { printf "\\x$(printf %02x "$2")\\x00\\x00\\x00" | dd of="$work/app/options.txt" bs=1 seek="$1" conv=notrunc 2>/dev/null; }
