#!/usr/bin/env bash
# The demo in a real terminal: `korvex --simulate` (the A1 vehicle, paced to
# the wall clock) in an 80 x 25 tmux pane. Enter through to the data screen,
# L links, the values change between two captures of the pane, Esc ends the
# link with "NOT LINKED" in the header.
# Usage: terminal_link.sh KORVEX_BINARY SHIPPED_GM_TOOLS FIXTURE_GM_TOOLS
set -euo pipefail
korvex=$1 shipped=$2
command -v tmux >/dev/null || { echo "tmux is missing (scripts/ensure-deps.sh installs it)"; exit 1; }
[ -f "$shipped/GMDFLT.DAT" ] || { echo "SKIP: no shipped GM_TOOLS in this build"; exit 0; }

work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-e2e-XXXXXX")
socket="korvex-e2e-link-$$"
. "$(dirname "$0")/tmux_session.sh"
cp -r "$shipped" "$work/GM_TOOLS"
start "'$korvex' --simulate"

values() { pane | sed -n '7,21p'; }

wait_for "KORVEX Plus (R)"
keys Enter
wait_for "SELECT OPTION"
keys 2
wait_for "Check digit"
keys Enter
wait_for "PLEASE CHOOSE THE PROPER ENGINE"
keys Enter
wait_for "Configure"
keys l
wait_for "Linked to vehicle" 15
first=$(values)
changed=0
for _ in $(seq 150); do
  sleep 0.1
  [ "$(values)" != "$first" ] && { changed=1; break; }
done
[ "$changed" = 1 ] || fail "the values did not change within 15 s"
pane | grep -qF "Linked to vehicle" || fail "the link did not go on"
keys Escape
wait_for "NOT LINKED"
wait_for "Configure"
echo "PASS"
