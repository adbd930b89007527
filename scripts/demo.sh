#!/usr/bin/env bash
# Runs the program in this terminal from a prepared working directory that holds
# the shipped GM_TOOLS files.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/$build/demo"
mkdir -p "$work"
if [ -d "$root/$build/GM_TOOLS" ]; then
  rm -rf "$work/GM_TOOLS" && cp -r "$root/$build/GM_TOOLS" "$work/GM_TOOLS"
fi
[ -f "$root/data/KVXINFO.TXT" ] && cp "$root/data/KVXINFO.TXT" "$work/"
cd "$work"
exec "$root/$build/korvex" --simulate
