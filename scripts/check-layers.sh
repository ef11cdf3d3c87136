#!/usr/bin/env bash
# Checks that every file under a source tree (default: src/) uses only the
# folders its floor may use: C++ includes of "folder/File.h" and QML imports of
# Pebra.<Folder> modules. Prints each violation and exits 1 when there is one.
#
#   check-layers.sh [SRC]
#
# The floors, from the ground up. A folder is its own files, not those of its
# subfolders (notch/surface is a folder of its own). Any folder not named
# below is a feature folder, so a new subsystem fits without an entry here.
#
#   floor     folders            may use
#   platform  platform           platform
#   core      core               core, platform
#   kit       notch/surface,     kit, core, platform
#             notch/blocks
#   feature   every other folder feature, kit, core, platform
#   root      app, main.cpp      everything
set -euo pipefail
src="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/src}"
src="$(cd "$src" && pwd)"

declare -A floor_of=([platform]=platform [core]=core [notch/surface]=kit [notch/blocks]=kit [app]=root
  [main.cpp]=root)
declare -A may_use=(
  [platform]="platform"
  [core]="core platform"
  [kit]="kit core platform"
  [feature]="feature kit core platform"
  [root]="root feature kit core platform"
)

floor() { echo "${floor_of[$1]:-feature}"; }

violations=0
while IFS= read -r -d '' file; do
  rel="${file#"$src"/}"
  folder="$(dirname "$rel")"
  [[ $folder == . ]] && folder="$rel"
  from="$(floor "$folder")"
  # Folders this file uses: "a/b/File.h" -> a/b; Pebra.A.B -> a/b.
  used="$( { grep -oE '^[[:space:]]*#include "[^"]+/[^"/]+"' "$file" | sed -E 's/.*"(.*)\/[^/]+"/\1/' || true
             grep -oE '^[[:space:]]*import Pebra(\.[A-Za-z]+)+' "$file" |
               sed -E 's/.*import Pebra\.//; s/\./\//g; s/(^|\/)([A-Z])/\1\L\2/g' || true; } | sort -u)"
  for target in $used; do
    [[ $target == "$folder" ]] && continue
    [[ -d $src/$target ]] || continue  # not a folder of ours (support/, a system header)
    to="$(floor "$target")"
    if [[ " ${may_use[$from]} " != *" $to "* ]]; then
      echo "$rel: uses $target ($from floor may not use the $to floor)"
      violations=$((violations + 1))
    fi
  done
done < <(find "$src" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' -o -name '*.qml' \) -print0 | sort -z)

echo "$violations layering violations"
((violations == 0))
