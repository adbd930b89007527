#!/usr/bin/env bash
# The built program headless on the graph: a dump while the graph is up also
# writes the picture beside the dump file (FILE.1.png, FILE.2.png, ...), and
# the text screen says how to save the picture.
# Usage: graph_dump.sh KORVEX_BINARY SHIPPED_GM_TOOLS FIXTURE_GM_TOOLS
set -euo pipefail
korvex=$1 shipped=$2
[ -f "$shipped/GMMASTR1.DDF" ] || { echo "no shipped GM_TOOLS: skipped"; exit 0; }
work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-graph-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$shipped" "$work/GM_TOOLS"
cd "$work"
fail() { echo "FAIL: $1"; [ -f dump.txt ] && cat dump.txt; exit 1; }

# Title, service mode, the default VIN confirmed, Graph of the first field,
# a dump, zoom in, a dump, S saves the picture, Esc, Exit, end.
printf 'key Enter\nkey 2\nkey Enter\nkey Enter\nkey g\nkey Enter\nkey F1\ndump\nkey Up\ndump\nkey s\ndump\nkey Esc\ndump\nkey e\nkey 3\n' > keys.txt
rc=0; "$korvex" --headless --keys keys.txt --dump dump.txt || rc=$?
[ "$rc" = 0 ] || fail "exit status $rc"
for n in 1 2 3; do
  [ "$(head -c 8 "dump.txt.$n.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    fail "dump.txt.$n.png is no PNG picture"
done
[ ! -e dump.txt.4.png ] || fail "a picture for the dump after the graph ended"
sed -n 25p dump.txt | grep -q 'GRAPH READY: "S"=Save picture' || fail "no note on the text screen"
sed -n 77p dump.txt | grep -q "GRAPH PICTURE SAVED AS GRAPH001.PNG" || fail "the saved name is not shown"
[ "$(head -c 4 GRAPH001.PNG | od -An -tx1 | tr -d ' \n')" = 89504e47 ] || fail "GRAPH001.PNG missing"
cmp -s GRAPH001.PNG dump.txt.3.png || fail "the saved picture is not the one on the screen"
echo "graph dump pictures: ok"
