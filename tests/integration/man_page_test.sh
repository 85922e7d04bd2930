#!/usr/bin/env bash
# The manual pages render with man, in ASCII and in UTF-8, and pass mandoc's lint without a
# message.
# usage: man_page_test.sh PAGE...
# Exit status 77 (skipped) when man or mandoc is missing, unless CELLPACK_REQUIRE_MANDOC=1.
set -uo pipefail

for tool in man mandoc; do
  if ! command -v "$tool" >/dev/null; then
    if [[ ${CELLPACK_REQUIRE_MANDOC:-} == 1 ]]; then
      echo "FAIL: $tool is missing and CELLPACK_REQUIRE_MANDOC=1 (apt-get install man-db mandoc)"
      exit 1
    fi
    echo "SKIP: $tool is not installed (apt-get install man-db mandoc)"
    exit 77
  fi
done

# The pages refer to each other: lint them as an installed set, with an index of its own.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir "$tree/man1"
cp "$@" "$tree/man1/"
PATH=$PATH:/usr/sbin makewhatis "$tree"

for page in "$@"; do
  name=$(basename "$page" .1)
  # A terminal in the C locale gets ASCII, where groff lacks many glyphs (box drawing, the
  # pictures of the controls); a UTF-8 terminal gets them all. The page must read in both.
  for locale in C C.UTF-8; do
    rendered=$(LC_ALL=$locale MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null)
    if [[ -n $rendered ]]; then
      printf 'FAIL: man -l %s in the %s locale warns:\n%s\n' "$name" "$locale" "$rendered"
      exit 1
    fi
    # The NAME line's dash is "--" in ASCII and an em dash in UTF-8.
    if ! LC_ALL=$locale MANWIDTH=80 man -l "$page" 2>/dev/null |
      grep -qE "^ *$name (-|--|—) "; then
      echo "FAIL: man -l in the $locale locale does not render the NAME section of $name"
      exit 1
    fi
  done
  if ! lint=$(MANPATH=$tree mandoc -T lint -W style "$page" 2>&1) || [[ -n $lint ]]; then
    printf 'FAIL: mandoc -T lint %s:\n%s\n' "$name" "$lint"
    exit 1
  fi
  echo "ok: $name: man -l renders, mandoc -T lint is silent"
done
