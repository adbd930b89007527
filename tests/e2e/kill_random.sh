#!/usr/bin/env bash
# The built program killed (kill -9) at random moments of a long key script
# that saves the configuration and exchanges fields of the master file again
# and again: every time each file is old or new, never missing or mixed, and
# the next start reaches the main menu with the system loaded.
# Usage: kill_random.sh KORVEX_BINARY SHIPPED_GM_TOOLS [RUNS]
set -euo pipefail
korvex=$1 shipped=$2 runs=${3:-${KORVEX_KILL_RUNS:-100}}
work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-kill-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }
export HOME=$work  # nothing outside the work folder

to_main='key Enter\nkey 2\nkey Enter\nkey Enter\n'
save50='key c\nkey l\ntype 50\nkey Enter\nkey e\nkey y\n'
save66='key c\nkey l\ntype 66\nkey Enter\nkey e\nkey y\n'
exchange='key o\nkey x\nkey y\nkey Enter\nkey Down\nkey Enter\nkey Esc\nkey e\n'
out='key e\nkey 3\n'
files="GMDFLT.DAT GMOPTN.DAT GMMASTR1.DDF"

# The versions each file may have: as shipped, and as the program writes it.
reference() {  # NAME SCRIPT...
  local dir=$work/ref-$1; shift
  mkdir -p "$dir" && cp -r "$shipped" "$dir/GM_TOOLS"
  printf "$*" > "$dir/keys.txt"
  (cd "$dir" && "$korvex" --headless --keys keys.txt) || fail "reference run $dir"
}
reference 50 "$to_main$save50$out"
reference x1 "$to_main$exchange$out"
reference x2 "$to_main$exchange$exchange$out"
cmp -s "$work/ref-x2/GM_TOOLS/GMMASTR1.DDF" "$shipped/GMMASTR1.DDF" || fail "two exchanges do not give the master file back"
declare -A valid
for f in $files; do valid[$f]="$shipped/$f"; done
valid[GMDFLT.DAT]+=" $work/ref-50/GM_TOOLS/GMDFLT.DAT"
valid[GMOPTN.DAT]+=" $work/ref-50/GM_TOOLS/GMOPTN.DAT"
valid[GMMASTR1.DDF]+=" $work/ref-x1/GM_TOOLS/GMMASTR1.DDF"

run=$work/run
mkdir -p "$run" && cp -r "$shipped" "$run/GM_TOOLS"
{ printf "$to_main"; for i in $(seq 40); do printf "$save50$save66$exchange"; done; printf "$out"; } > "$work/long.txt"
printf "${to_main}dump\n$out" > "$work/check.txt"

# Kills fall anywhere in a whole run's time, as this build takes it.
mkdir -p "$work/timing" && cp -r "$shipped" "$work/timing/GM_TOOLS"
start=$(date +%s%N)
(cd "$work/timing" && "$korvex" --headless --keys "$work/long.txt") || fail "the long script did not run through"
span_ms=$(( ($(date +%s%N) - start) / 1000000 + 1 ))

killed=0
for i in $(seq "$runs"); do
  (cd "$run" && exec "$korvex" --headless --keys "$work/long.txt" >/dev/null 2>&1) &
  pid=$!
  sleep "$(awk -v ms=$(( (RANDOM * 32768 + RANDOM) % (span_ms * 3 / 4 + 1) )) 'BEGIN { printf "%.3f", ms / 1000 }')"
  if kill -9 "$pid" 2>/dev/null; then killed=$((killed + 1)); fi
  wait "$pid" 2>/dev/null || true
  for f in $files; do
    [ -f "$run/GM_TOOLS/$f" ] || fail "run $i: $f is missing"
    ok=
    for v in ${valid[$f]}; do cmp -s "$run/GM_TOOLS/$f" "$v" && ok=1; done
    [ -n "$ok" ] || fail "run $i: $f is neither old nor new"
  done
  rc=0; (cd "$run" && "$korvex" --headless --keys "$work/check.txt" --dump "$work/dump.txt") || rc=$?
  [ "$rc" = 0 ] || fail "run $i: the next start ended with $rc: $(cat "$work/dump.txt")"
  grep -q "Configure  Disk  Exit" "$work/dump.txt" || fail "run $i: the next start did not reach the main menu: $(cat "$work/dump.txt")"
  grep -q "ERROR=>" "$work/dump.txt" && fail "run $i: the next start showed an error: $(cat "$work/dump.txt")"
done
[ "$killed" -gt $((runs / 4)) ] || fail "only $killed of $runs runs were killed while running"
echo "PASS ($killed of $runs runs killed within ${span_ms} ms)"
