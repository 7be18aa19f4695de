#!/usr/bin/env bash
# Sets up and builds Tavelion, installs it into the learner's own installation folder with a desktop entry
# and starts it there. The learner's work (working lesson, lists, options, score block, pictures he added)
# lives in that folder, outside the build: removing the build, a fresh clone or a rebuild never touches it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"  # what building and running need; scripts/test.sh adds the tests' own
cd "$root"
# The release preset without its tests and benchmarks, which need packages the program does not
# (`cmake --preset release` turns them on again).
cmake --preset release -DTAVELION_TESTS=OFF -DTAVELION_BENCH=OFF >/dev/null
cmake --build --preset run  # the program, its content and the installer
home="${XDG_DATA_HOME:-$HOME/.local/share}/tavelion"
"$root/build/release/tools/install/install_app" "$root/build/release/app" "$home"
"$root/scripts/install-desktop-entry.sh" "$home"
cd "$home"
exec ./bin/tavelion "$@"
