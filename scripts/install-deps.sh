#!/usr/bin/env bash
# Installs, without questions and only when missing, the Debian packages that building and running the
# program need (scripts/deps/*.txt); with --tests also those of the tests and benchmarks
# (scripts/deps/test/*.txt).
#   scripts/install-deps.sh [--tests]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

lists=("$here"/deps/*.txt)
case "${1:-}" in
  "") ;;
  --tests) lists+=("$here"/deps/test/*.txt) ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

mapfile -t wanted < <(cat "${lists[@]}" | sed -e 's/#.*//' -e 's/[[:space:]]//g' | grep -v '^$' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
