#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, window tests under Xvfb, and the bounded fuzz runs). The
# sanitizer and test environment comes from the test preset, as for a plain `ctest --preset test`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset test >/dev/null
cmake --build --preset test
# The window tests run under a window manager, as on a learner's desktop.
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/scripts/with-window-manager.sh" ctest --preset test "$@"
