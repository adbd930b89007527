#!/usr/bin/env bash
# Runs the program on the simulated vehicle in this terminal, from a prepared
# working directory that holds the shipped GM_TOOLS files. The settings files
# the program has written there (GMDFLT.DAT, GMOPTN.DAT) and saved data stay
# from one demo to the next.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
work="$root/$build/demo"
mkdir -p "$work/GM_TOOLS"
if [ -d "$root/$build/GM_TOOLS" ]; then
  for f in "$root/$build/GM_TOOLS"/*; do
    name=$(basename "$f")
    case "$name" in
      GMDFLT.DAT|GMOPTN.DAT) [ -e "$work/GM_TOOLS/$name" ] || cp "$f" "$work/GM_TOOLS/" ;;
      *) cp "$f" "$work/GM_TOOLS/" ;;
    esac
  done
fi
[ -f "$root/$build/KVXINFO.TXT" ] && cp "$root/$build/KVXINFO.TXT" "$work/"
[ -f "$work/KVXINFO.TXT" ] || { [ -f "$root/data/KVXINFO.TXT" ] && cp "$root/data/KVXINFO.TXT" "$work/"; }
cd "$work"
exec "$root/$build/korvex" --simulate
