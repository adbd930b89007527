#!/usr/bin/env bash
# Checks every tracked C++ source (*.cpp, *.h) against the project's
# .clang-format and names each file that differs. Exit status 1 then.
# Usage: scripts/check-format.sh [FILE...]   (default: git ls-files)
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
  echo "check-format: $format not found (apt-get install clang-format)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src platform vehicles tools tests fuzz bench -name '*.cpp' -o -name '*.h' | sort)
fi
[ ${#files[@]} -gt 0 ] || exit 0
export format
# One file per call, so a refusal names exactly the files that differ.
unformatted=$(printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P 8 sh -c \
  '[ ! -f "$1" ] || "$format" --style=file --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ | sort)
if [ -n "$unformatted" ]; then
  echo "These files are not formatted with .clang-format (run clang-format -i on them):"
  echo "$unformatted" | sed 's/^/  /'
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
