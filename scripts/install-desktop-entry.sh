#!/usr/bin/env bash
# Gives an installation folder a desktop entry and the program's icon in the user's XDG data folder, so
# that the desktop's menu starts the program again without a terminal.
#   scripts/install-desktop-entry.sh INSTALLATION_FOLDER
set -euo pipefail
folder=$(cd "${1:?usage: $0 INSTALLATION_FOLDER}" && pwd)
[ -x "$folder/bin/tavelion" ] || { echo "no program in $folder/bin/tavelion" >&2; exit 1; }
data="${XDG_DATA_HOME:-$HOME/.local/share}"
icon="$data/icons/hicolor/32x32/apps/tavelion.png"
entry="$data/applications/tavelion.desktop"
mkdir -p "$(dirname "$icon")" "$(dirname "$entry")"
install -m 0644 "$folder/common/icons/icon133.png" "$icon"

# Exec takes its argument quoted, with the characters the desktop entry format reserves escaped; the
# program itself moves to the folder that holds its bin/, and Path starts it there as well.
quoted=$(printf '%s' "$folder/bin/tavelion" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g')
plain() { printf '%s' "$1" | sed -e 's/\\/\\\\/g'; }
tmp=$(mktemp "$entry.XXXXXX")
cat > "$tmp" <<ENTRY
[Desktop Entry]
Type=Application
Version=1.0
Name=Tavelion
GenericName=Spanish vocabulary trainer
Comment=Learn Latin-American Spanish words with 3D mind maps and games
Exec="$quoted"
Path=$(plain "$folder")
Icon=$(plain "$icon")
Terminal=false
Categories=Education;Languages;
ENTRY
chmod 0644 "$tmp"
mv "$tmp" "$entry"
# Desktops that keep a cache of entries learn of the new one now rather than at the next login.
if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$data/applications" || true; fi
echo "Desktop entry: $entry"
