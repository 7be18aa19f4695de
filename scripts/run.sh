#!/usr/bin/env bash
# Sets up, builds and starts Tavelion from its installation folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release
cd "$root/build/release/app"
exec ./bin/tavelion "$@"
