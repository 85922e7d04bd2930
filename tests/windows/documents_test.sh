#!/usr/bin/env bash
# The documents of the Windows zip hold up when read there: every picture and link in its
# README and manuals points at a file the zip holds, and so does every example the README names;
# every diagnostic in the manuals has its description, and the README shows Windows commands
# before any build command.
# usage: documents_test.sh BUILD_DIR
set -euo pipefail
build=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cmake --install "$build" --prefix "$tree" >/dev/null
cd "$tree"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[[ -f README.md ]] || fail "no README.md"
# Markdown pictures and links, and HTML links, to files of the zip (not to web pages).
for document in README.md *.html; do
  targets=$(grep -oE '\]\([^)#]+\)|href="[^"#]+"' "$document" | sed -E 's/^\]\(//; s/\)$//; s/^href="//; s/"$//' |
    grep -vE '^[a-z]+:' || true)
  for target in $targets; do
    [[ -e ${target//\\//} ]] || fail "$document points at $target, which the zip does not hold"
  done
done
# Every example the README names, as a Windows path.
for example in $(grep -oE 'examples\\[A-Za-z0-9_.]+' README.md | sort -u); do
  [[ -f ${example//\\//} ]] || fail "README.md names $example, which the zip does not hold"
done
for page in *.html; do
  grep -q 'SEE ALSO' "$page" || continue
  see_also=$(sed -n '/SEE ALSO/,$p' "$page")
  grep -q '<a class="Xr" href=' <<<"$see_also" || fail "$page: SEE ALSO has no links"
  ! grep -qE '<dd>[[:space:]]*</dd>' "$page" || fail "$page: a list entry has no description"
done
first_block=$(awk '/^```/{print $0; exit}' README.md)
[[ $first_block == '```bat' ]] || fail "README.md's first commands are not for cmd.exe: $first_block"

((failures == 0)) && echo "ok: the zip's README and manuals link only to what the zip holds, all described"
exit $((failures != 0))
