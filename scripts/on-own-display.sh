#!/usr/bin/env bash
# Runs a window test on an X server of its own (1280x1024 in 24 bits) under openbox, started by
# with-window-manager.sh, as on one learner's desktop: on a display shared by tests running side by side,
# one test's pointer moves, clicks and key presses reach the windows of another, and the pointer's
# position, which the program reads, is theirs.
# CTest runs every window test through this script; listing a program's tests needs no display.
set -uo pipefail
for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done

scratch=$(mktemp -d)
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  server_pid=
}
cleanup() {
  stop_server
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Starts Xvfb on a display number picked at random: Xvfb's own pick of the first free number races with
# the other servers starting and ending beside it, and may leave a server that no client reaches. A number
# taken already ends the new server at once (its lock file), and another number is tried. True once a
# client got through to this server. It never resets, so no client finds it in the middle of a reset.
start_server() {
  number=$((200 + RANDOM % 800))
  # A lock file left by a server that was killed names a process that is gone: Xvfb takes such a number
  # over itself, so only a living server's number is skipped.
  if [ -e "/tmp/.X$number-lock" ]; then
    holder=$(tr -d ' \n' <"/tmp/.X$number-lock" 2>/dev/null)
    [ -n "$holder" ] && kill -0 "$holder" 2>/dev/null && return 1
  fi
  Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/server.txt" 2>&1 &
  server_pid=$!
  for _ in $(seq 400); do
    if ! kill -0 "$server_pid" 2>/dev/null; then return 1; fi
    # The server answering must be this one: the lock file of the number holds its process id.
    if xprop -display ":$number" -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1; then
      [ "$(tr -d ' \n' <"/tmp/.X$number-lock" 2>/dev/null)" = "$server_pid" ]
      return
    fi
    sleep 0.05
  done
  return 1
}

started=
for _ in $(seq 20); do
  if start_server; then
    started=1
    break
  fi
  stop_server
done
if [ -z "$started" ]; then
  echo "on-own-display: no X server could be started: $(cat "$scratch/server.txt")" >&2
  exit 1
fi
export DISPLAY=":$number" TAVELION_OWN_DISPLAY=1

"$(dirname "$0")/with-window-manager.sh" "$@" &
test_pid=$!
trap 'kill "$test_pid" 2>/dev/null; exit 143' TERM INT
wait "$test_pid"
status=$?
exit "$status"
