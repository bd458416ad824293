#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Gives every source, header, script and CMake file of the tree the SPDX line of the code's
# licence (MIT, see LICENSE) at the top of its header comment: the first line, or the second
# after a script's #! line. Files that have one are left alone, so it can run again at any time.
#   scripts/spdx-headers.sh           add the line where it is missing
#   scripts/spdx-headers.sh --check   list the files without one; status 1 when there are any
# The files are git's when the tree is a checkout, else found under the tree (build folders left
# out). The art, sound recipes and level files (CC BY 4.0) are not code and get no line.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
check=false
[ "${1:-}" = --check ] && check=true
tag="SPDX-License-Identifier: MIT"

list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard
  else
    find . \( -name .git -o -name 'build*' -o -name node_modules \) -prune -o -type f -print | sed 's|^\./||'
  fi
}

missing=0
# Bash builtins only in the loop (no program started per file): the tree has hundreds of files.
while IFS= read -r file; do
  case "$file" in
    *.cpp | *.h | *.hpp | *.inc | *.js | *.mjs | *.ts) mark="//" ;;
    *.sh | *.py | *.cmake | */CMakeLists.txt | CMakeLists.txt | Makefile | */Makefile) mark="#" ;;
    *) continue ;;
  esac
  [ -f "$file" ] || continue
  # Looked for near the top only: a file that merely mentions the tag further down still needs it.
  l1="" l2="" l3=""
  { IFS= read -r l1 || true; IFS= read -r l2 || true; IFS= read -r l3 || true; } <"$file"
  case "$l1 $l2 $l3" in *"$tag"*) continue ;; esac
  if $check; then
    echo "$file"
    missing=$((missing + 1))
    continue
  fi
  tmp=$(mktemp "$file.spdx.XXXXXX")
  if [ "${l1:0:2}" = "#!" ]; then
    { printf '%s\n' "$l1"; echo "$mark $tag"; tail -n +2 "$file"; } >"$tmp"
  else
    { echo "$mark $tag"; cat "$file"; } >"$tmp"
  fi
  chmod --reference="$file" "$tmp"
  mv "$tmp" "$file"
done < <(list_files)

if $check && [ "$missing" -gt 0 ]; then
  echo "spdx-headers: $missing files lack the line '$tag' (scripts/spdx-headers.sh adds it)" >&2
  exit 1
fi
exit 0
