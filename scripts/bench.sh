#!/usr/bin/env bash
# Runs every benchmark of a build made with -DKORVEX_BENCH=ON; the simulation
# speed comes last, so its two lines end the output.
set -euo pipefail
build=${1:-build-bench}
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/$build/bench"
[ -d "$dir" ] || { echo "no benchmarks in $build (configure with -DKORVEX_BENCH=ON)" >&2; exit 1; }
for b in "$dir"/korvex_bench_*; do
  [ "$(basename "$b")" = korvex_bench_sim_speed ] && continue
  [ -x "$b" ] && "$b"
done
exec "$dir/korvex_bench_sim_speed"
