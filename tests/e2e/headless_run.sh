#!/usr/bin/env bash
# The built program headless: keys from a script, dumps to a file, the exit
# status of a normal end (0), of a script that runs out (3) and of a bad
# script (2, with the line named); the capture memory option; the machine
# below a script; the simulated vehicles' VINs of the help.
# Usage: headless_run.sh KORVEX_BINARY SHIPPED_GM_TOOLS FIXTURE_GM_TOOLS
set -euo pipefail
korvex=$1 shipped=$2 fixture=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-headless-XXXXXX")
trap 'rm -rf "$work"' EXIT
if [ -f "$shipped/GMDFLT.DAT" ]; then cp -r "$shipped" "$work/GM_TOOLS"; else cp -r "$fixture" "$work/GM_TOOLS"; fi
cd "$work"
fail() { echo "FAIL: $1"; [ -f dump.txt ] && cat dump.txt; exit 1; }
separator=$(printf '=%.0s' $(seq 80))

printf '# title, start menu, exit\nkey Enter\ndump\nkey 3\n' > keys.txt
rc=0; "$korvex" --headless --keys keys.txt --dump dump.txt || rc=$?
[ "$rc" = 0 ] || fail "exit status $rc after 3"
[ "$(grep -c "^$separator\$" dump.txt)" = 2 ] || fail "expected the script's dump and the final one"
[ "$(wc -l < dump.txt)" = 52 ] || fail "a dump is 25 rows and a separator"
sed -n 6p dump.txt | grep -q "^                                  SELECT OPTION " || fail "start menu not in the first dump"
sed -n 27p dump.txt | grep -q "^Thank you for using KORVEX" || fail "farewell not on row 0 of the final dump"

# "dump cursor" and "dump attributes": the cursor line with the beeps since the
# dump before (a wrong key at the start menu beeps once), the attribute bytes.
printf 'key Enter\ndump cursor\nkey 4\ndump attributes\nkey 3\n' > detail.txt
rc=0; "$korvex" --headless --keys detail.txt --dump dump.txt || rc=$?
[ "$rc" = 0 ] || fail "exit status $rc with detailed dumps"
[ "$(wc -l < dump.txt)" = 105 ] || fail "dump cursor is 27 lines, dump attributes 52, a plain dump 26"
sed -n 26p dump.txt | grep -Eq "^cursor [0-9]+ [0-9]+ hidden beeps 0$" || fail "no cursor line: $(sed -n 26p dump.txt)"
sed -n 53p dump.txt | grep -Eq "^cursor [0-9]+ [0-9]+ hidden beeps 1$" || fail "the beep is not counted: $(sed -n 53p dump.txt)"
sed -n 59p dump.txt | grep -Eq "^[0-9A-F]{160}$" || fail "no attribute line for row 5"
# " SELECT OPTION " (row 5, columns 33 to 47) is inverse.
[ "$(sed -n 59p dump.txt | cut -c 65-98)" = "0770707070707070707070707070707007" ] || fail "row 5 attributes: $(sed -n 59p dump.txt)"

printf 'key Enter\n' > short.txt
rc=0; "$korvex" --headless --keys short.txt --dump dump.txt || rc=$?
[ "$rc" = 3 ] || fail "exit status $rc when the script ran out"
sed -n 6p dump.txt | grep -q "SELECT OPTION" || fail "the final dump shows where the program waited"

printf 'key Enter\nkey Foo\n' > bad.txt
rc=0; err=$("$korvex" --headless --keys bad.txt 2>&1) || rc=$?
[ "$rc" = 2 ] || fail "exit status $rc for a bad script"
echo "$err" | grep -q "line 2: unknown key \"Foo\"" || fail "no clear message for a bad script: $err"

# A key script that is a folder, or that cannot be read, is a bad key script.
mkdir keys.d
rc=0; err=$("$korvex" --headless --keys keys.d 2>&1) || rc=$?
[ "$rc" = 2 ] || fail "exit status $rc for a folder as key script"
echo "$err" | grep -q "cannot read the key script keys.d: it is a folder" || fail "no clear message for a folder: $err"
if [ "$(id -u)" != 0 ]; then
  printf 'key Enter\n' > locked.txt && chmod 000 locked.txt
  rc=0; err=$("$korvex" --headless --keys locked.txt 2>&1) || rc=$?
  [ "$rc" = 2 ] || fail "exit status $rc for an unreadable key script"
  echo "$err" | grep -q "cannot read the key script locked.txt" || fail "no clear message for an unreadable script: $err"
fi

# The capture memory option reaches the program: 63 KiB is too little, 64 is enough.
printf 'key Enter\n' > one.txt
rc=0; "$korvex" --headless --keys one.txt --dump dump.txt --capture-kib 63 || rc=$?
[ "$rc" = 0 ] || fail "exit status $rc after the memory message"
sed -n 13p dump.txt | grep -q "^                          Not Enough Memory to Proceed" || fail "no memory message with 63 KiB"
rc=0; "$korvex" --headless --keys one.txt --dump dump.txt --capture-kib 64 || rc=$?
[ "$rc" = 3 ] || fail "exit status $rc with 64 KiB"
grep -q "SELECT OPTION" dump.txt || fail "64 KiB did not reach the start menu"

# A script runs on the virtual PC with no cable, unless it names a cable port:
# then on this PC, which tells that the named device is not there.
printf 'key Enter\nkey 2\nkey Enter\nkey Enter\nkey e\nkey 3\n' > main.txt
rc=0; err=$("$korvex" --headless --keys main.txt 2>&1) || rc=$?
[ "$rc" = 0 ] || fail "exit status $rc through the main menu"
[ -z "$err" ] || fail "a run without a cable port said: $err"
rc=0; err=$("$korvex" --headless --keys main.txt --parport LPT2="$work/no-such-port" 2>&1) || rc=$?
[ "$rc" = 0 ] || fail "exit status $rc through the main menu with --parport"
echo "$err" | grep -q "LPT2 (378h): $work/no-such-port" || fail "--parport did not run on this PC: $err"

# The help's VINs come from the reference files of the start directory: the
# demo vehicle's selects an engine choice; without those files it cannot tell.
if [ -f "$shipped/GMDFLT.DAT" ]; then
  a001=$("$korvex" --help | grep "^  a001  ")
  [[ "$a001" == *"  VIN 1G2NE27R1GC100001 (one engine of its choice)" ]] || fail "--help: $a001"
  "$korvex" --help | grep -q "^  set4  .*  no VIN selects its system$" || fail "--help: set4 has a VIN"
  mkdir refs && mv GM_TOOLS/GMVN?.REF refs/
  a001=$("$korvex" --help | grep "^  a001  ")
  [[ "$a001" == *"  no reference files here to find its VIN" ]] || fail "--help without reference files: $a001"
  mv refs/* GM_TOOLS/
fi

"$korvex" --version | grep -qx "KORVEX Plus 2.85" || fail "--version"
echo "PASS"
