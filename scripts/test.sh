#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, window tests under Xvfb, and the bounded fuzz runs).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset test >/dev/null
cmake --build --preset test
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The window tests run under a window manager, as on a learner's desktop.
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/scripts/with-window-manager.sh" ctest --preset test "$@"
