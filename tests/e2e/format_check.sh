#!/usr/bin/env bash
# The format check of `make test`: an unformatted source fails it and is named;
# a formatted one passes.
# Usage: format_check.sh SOURCE_DIR WORK_DIR   (WORK_DIR below SOURCE_DIR, so
# the project's .clang-format applies)
set -euo pipefail
src=$1 work=$2/format-check
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; exit 1; }
printf 'int  f( ){return 0;}\n' > "$work/unformatted.cpp"
printf 'int f() {\n    return 0;\n}\n' > "$work/formatted.cpp"
rc=0; out=$("$src/scripts/check-format.sh" "$work/formatted.cpp" "$work/unformatted.cpp") || rc=$?
[ "$rc" = 1 ] || fail "exit status $rc with an unformatted file"
echo "$out" | grep -q "unformatted.cpp" || fail "the unformatted file is not named: $out"
echo "$out" | grep -q "/formatted.cpp" && fail "the formatted file is named: $out"
"$src/scripts/check-format.sh" "$work/formatted.cpp" >/dev/null || fail "a formatted file fails"
echo "PASS"
