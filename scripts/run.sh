#!/usr/bin/env bash
# Sets up and builds Tavelion, installs it into the learner's own installation folder and starts it there.
# The learner's work (working lesson, lists, options, score block, pictures he added) lives in that
# folder, outside the build: removing the build, a fresh clone or a rebuild never touches it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset run  # the program, its content and the installer; no tests or benchmarks
home="${XDG_DATA_HOME:-$HOME/.local/share}/tavelion"
"$root/build/release/tools/install/install_app" "$root/build/release/app" "$home"
cd "$home"
exec ./bin/tavelion "$@"
