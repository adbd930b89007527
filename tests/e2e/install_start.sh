#!/usr/bin/env bash
# cmake --install puts the program, its tools and share/korvex in place; the
# installed program started in an empty folder with an empty home fills the
# user's own start directory with copies on the first start, says so once,
# reaches the start menu, and a second start finds the settings the first saved.
# Usage: install_start.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-install-XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; [ -f "$work/dump.txt" ] && cat "$work/dump.txt"; exit 1; }
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
for f in bin/korvex bin/korvex-ddf bin/korvex-decode share/korvex/KVXINFO.TXT \
         share/korvex/GM_TOOLS/GMDFLT.DAT share/korvex/GM_TOOLS/GMOPTN.DAT \
         share/korvex/GM_TOOLS/GMVN1.REF share/korvex/GM_TOOLS/GMMASTR1.DDF; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
korvex=$prefix/bin/korvex
mkdir -p "$work/empty" "$work/home"
cd "$work/empty"
run() { env -u XDG_DATA_HOME HOME="$work/home" "$korvex" "$@"; }
# The start directory --help names (read whole: a grep -q that stops early
# would cut the program's output short).
start_line() { "$@" --help | grep "^Start directory: " || true; }
own=$work/home/.local/share/korvex

[[ "$(start_line run)" == "Start directory: $own (your own, filled from"* ]] || fail "--help: $(start_line run)"

# First start: Configure's page length 50 saved, then out through the start menu.
printf 'key Enter\ndump\nkey 2\nkey Enter\nkey Enter\nkey c\nkey l\ntype 50\nkey Enter\nkey e\nkey y\nkey e\nkey 3\n' > "$work/first.txt"
rc=0; run --headless --keys "$work/first.txt" --dump "$work/dump.txt" 2> "$work/err.txt" || rc=$?
[ "$rc" = 0 ] || fail "first start: exit status $rc: $(cat "$work/err.txt")"
grep -q "SELECT OPTION" "$work/dump.txt" || fail "first start did not reach the start menu"
[ "$(grep -c "first start" "$work/err.txt")" = 1 ] || fail "no one-line note of the first start: $(cat "$work/err.txt")"
for f in GM_TOOLS/GMDFLT.DAT GM_TOOLS/GMMASTR1.DDF KVXINFO.TXT; do
  [ -f "$own/$f" ] && [ ! -L "$own/$f" ] || fail "$f is not a copy in $own"
done
cmp -s "$own/GM_TOOLS/GMDFLT.DAT" "$prefix/share/korvex/GM_TOOLS/GMDFLT.DAT" && fail "the saved settings did not reach $own"
[ -z "$(ls -A "$work/empty")" ] || fail "the current directory was written to: $(ls -A "$work/empty")"

# Second start: the same settings, no note.
printf 'key Enter\nkey 2\nkey Enter\nkey Enter\nkey c\ndump\nkey e\nkey e\nkey 3\n' > "$work/second.txt"
rc=0; run --headless --keys "$work/second.txt" --dump "$work/dump.txt" 2> "$work/err.txt" || rc=$?
[ "$rc" = 0 ] || fail "second start: exit status $rc: $(cat "$work/err.txt")"
[ ! -s "$work/err.txt" ] || fail "second start said: $(cat "$work/err.txt")"
grep -q "Printer page length: *50 " "$work/dump.txt" || fail "the second start did not find page length 50"
[ "$(start_line run)" = "Start directory: $own (your own)" ] || fail "--help after the first start: $(start_line run)"

# XDG_DATA_HOME names the place; a folder holding GM_TOOLS stays the start directory.
[[ "$(start_line env HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$korvex")" == "Start directory: $work/xdg/korvex (your own, filled"* ]] || fail "XDG_DATA_HOME not used"
mkdir -p "$work/shop/gm_tools"
[ "$(cd "$work/shop" && start_line run)" = "Start directory: $work/shop (the current directory)" ] || fail "a folder with GM_TOOLS is not the start directory"
echo "PASS"
