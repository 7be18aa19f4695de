#!/usr/bin/env bash
# Runs a command on the current X display under a window manager (openbox unless TAVELION_WM names
# another): the manager is started, the command waits until it has taken the display, and the manager
# ends with the command. Tests read TAVELION_WINDOW_MANAGER to know that one runs.
set -uo pipefail
wm=${TAVELION_WM:-openbox}
"$wm" >/dev/null 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null' EXIT
# A manager announces itself through the root window's supporting-WM property.
for _ in $(seq 200); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
  if ! kill -0 "$wm_pid" 2>/dev/null; then echo "with-window-manager: $wm did not start" >&2; exit 1; fi
  sleep 0.05
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "with-window-manager: $wm did not take the display" >&2
  exit 1
fi
export TAVELION_WINDOW_MANAGER="$wm"
"$@"
