#!/usr/bin/env bash
# The built program in a real terminal: tmux runs it in an 80 x 25 pane, keys
# go in, the pane is read back. Title screen, start menu, the VIN screen's
# line characters, then "3" ends with exit code 0 and the farewell on row 0;
# a SIGTERM leaves the terminal as it was.
# Usage: terminal_start_menu.sh KORVEX_BINARY SHIPPED_GM_TOOLS FIXTURE_GM_TOOLS
set -euo pipefail
korvex=$1 shipped=$2 fixture=$3
command -v tmux >/dev/null || { echo "tmux is missing (scripts/ensure-deps.sh installs it)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-e2e-XXXXXX")
socket="korvex-e2e-$$"
. "$(dirname "$0")/tmux_session.sh"

if [ -f "$shipped/GMDFLT.DAT" ]; then cp -r "$shipped" "$work/GM_TOOLS"; else cp -r "$fixture" "$work/GM_TOOLS"; fi

start "'$korvex'"

row() { pane | sed -n "$(($1 + 1))p"; }
expect_row() {  # row, column, text
  local line; line=$(row "$1")
  [ "${line:$2:${#3}}" = "$3" ] || fail "row $1 column $2: expected \"$3\", found \"${line:$2:${#3}}\""
}

wait_for "KORVEX Plus (R)"
expect_row 8 33 "KORVEX Plus (R)"
expect_row 10 15 " The Diagnostic Interface for Automotive Computers"  # the pane drops trailing blanks
expect_row 12 29 "     Version 2.85"
expect_row 19 27 "(Press any key to continue)"
# The title's middle line is inverse (black on light grey, or reverse video),
# the key prompt blinks.
styled() { tmux -L "$socket" capture-pane -p -e -t e2e | sed -n "$(($1 + 1))p"; }
styled 10 | grep -qE $'\e\\[([0-9;]*;)?(7|47)(;[0-9;]*)?m' || fail "the title line is not inverse"
styled 19 | grep -qE $'\e\\[([0-9;]*;)?5(;[0-9;]*)?m' || fail "the key prompt does not blink"

keys Enter
wait_for "SELECT OPTION"
expect_row 5 33 " SELECT OPTION"
expect_row 7 24 "1) SAFETY & GENERAL INFORMATION"
expect_row 9 24 "2) BEGIN GENERAL MOTORS SERVICE MODE"
expect_row 11 24 "3) EXIT THIS PROGRAM"

# The VIN screen draws its legend with line characters.
keys 2
wait_for "Check digit"
pane | grep -q "└─ Check digit" || fail "the VIN legend lacks its line characters"
pane | grep -q "│" || fail "the VIN legend lacks its vertical lines"
keys Escape
wait_for "SELECT OPTION"

keys 3
for _ in $(seq 100); do [ -s "$work/exit-code" ] && break; sleep 0.1; done
[ -s "$work/exit-code" ] || fail "the program did not end"
[ "$(cat "$work/exit-code")" = 0 ] || fail "exit code $(cat "$work/exit-code")"
expect_row 0 0 "Thank you for using KORVEX"

# A signal also puts the terminal back: after SIGTERM the shell finds its
# line editing and echo as they were.
tmux -L "$socket" new-session -d -x 80 -y 25 -s sig \
  "cd '$work' && '$korvex'; stty -a > '$work/modes'; sleep 60"
for _ in $(seq 100); do tmux -L "$socket" capture-pane -p -t sig | grep -qF "KORVEX Plus (R)" && break; sleep 0.1; done
shell_pid=$(tmux -L "$socket" list-panes -t sig -F '#{pane_pid}')
program_pid=$(pgrep -P "$shell_pid" -x korvex) || fail "the program of the second pane is not running"
kill -TERM "$program_pid"
for _ in $(seq 100); do [ -s "$work/modes" ] && break; sleep 0.1; done
[ -s "$work/modes" ] || fail "the shell did not go on after SIGTERM"
grep -qE '(^| )icanon( |$)' "$work/modes" || fail "line editing not restored: $(cat "$work/modes")"
grep -qE '(^| )echo( |$)' "$work/modes" || fail "echo not restored: $(cat "$work/modes")"
echo "PASS"
