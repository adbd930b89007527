#!/usr/bin/env bash
# A capture kept across two runs in a real terminal: the demo vehicle is
# linked, a ring of 2 wraps, Space starts the capture and the record of 6
# fills; the buffer is saved as CAP.GDF and the program left. A second run
# retrieves CAP.GDF and steps through its frames with Down and Up.
# Usage: terminal_capture.sh KORVEX_BINARY SHIPPED_GM_TOOLS FIXTURE_GM_TOOLS
set -euo pipefail
korvex=$1 shipped=$2
command -v tmux >/dev/null || { echo "tmux is missing (scripts/ensure-deps.sh installs it)"; exit 1; }
[ -f "$shipped/GMDFLT.DAT" ] || { echo "SKIP: no shipped GM_TOOLS in this build"; exit 0; }

work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-e2e-XXXXXX")
socket="korvex-e2e-capture-$$"
. "$(dirname "$0")/tmux_session.sh"
cp -r "$shipped" "$work/GM_TOOLS"
# Options: pre-store ring of 2 frames, record of 6 (GMOPTN.DAT, 22 bytes).
printf 'GMOPTN.DAT\x07\x01\x00\x00\x00\x02\x00\x06\x00\x00\x00\x01' > "$work/GM_TOOLS/GMOPTN.DAT"

to_main_menu() {
  start "'$korvex' --simulate"
  wait_for "KORVEX Plus (R)"
  keys Enter; wait_for "SELECT OPTION"
  keys 2; wait_for "Check digit"
  keys Enter; wait_for "PLEASE CHOOSE THE PROPER ENGINE"
  keys Enter; wait_for "Configure"
}
leave() {
  rm -f "$work/exit-code"
  keys e; wait_for "SELECT OPTION"
  keys 3
  for _ in $(seq 100); do [ -s "$work/exit-code" ] && break; sleep 0.1; done
  [ "$(cat "$work/exit-code" 2>/dev/null)" = 0 ] || fail "the program did not end with 0"
  tmux -L "$socket" kill-session -t e2e
}

to_main_menu
keys l; wait_for "Linked to vehicle" 20
sleep 4  # the ring wraps
keys Space; wait_for "Capturing data"
# The full record ends the link by itself.
wait_for "NOT LINKED" 30
keys d; wait_for "DISK INFORMATION"
keys s; wait_for "SAVE:  Buffer  Frame"
keys b; wait_for "FILENAME:"
keys C A P Enter
wait_for "DISK:  Delete"
[ -f "$work/CAP.GDF" ] || fail "CAP.GDF was not written"
size=$(stat -c %s "$work/CAP.GDF")
# Header, no DERM data, buffer marker, R and P, then 6 whole frames.
[ "$(od -An -tx1 -j39 -N6 "$work/CAP.GDF" | tr -d ' ')" = "ecec06000200" ] ||
  fail "CAP.GDF does not hold the buffer header of R 6 and P 2"
[ $(((size - 45) % 6)) = 0 ] || fail "CAP.GDF holds no whole frames: $size bytes"
keys e; wait_for "Configure"
leave

to_main_menu
keys d; wait_for "DISK INFORMATION"
keys r; wait_for "Available Data Files:"
pane | sed -n 2p | grep -q "^CAP" || fail "CAP is not listed"
keys Enter; wait_for "DISK:  Delete"
keys e; wait_for "Configure"
keys Down; wait_for "Relative time frame =-1"
keys Up; keys Up; wait_for "Relative time frame =+1"
leave
[ "$(stat -c %s "$work/CAP.GDF")" = "$size" ] || fail "CAP.GDF changed"
echo "PASS"
