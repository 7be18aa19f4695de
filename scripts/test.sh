#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, window tests under Xvfb, and the bounded fuzz runs). The
# sanitizer and test environment comes from the test preset, as for a plain `ctest --preset test`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --tests
cd "$root"
cmake --preset test >/dev/null
cmake --build --preset test
# Each window test runs on an X server of its own under a window manager, as on a learner's desktop
# (scripts/on-own-display.sh, which CTest runs them through).
ctest --preset test "$@"
