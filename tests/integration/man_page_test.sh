#!/usr/bin/env bash
# The manual page renders with man and passes mandoc's lint without a message.
# usage: man_page_test.sh PAGE
# Exit status 77 (skipped) when mandoc is missing, unless CELLPACK_REQUIRE_MANDOC=1.
set -uo pipefail
page=$1

rendered=$(MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null)
if [[ -n $rendered ]]; then
  printf 'FAIL: man -l warns:\n%s\n' "$rendered"
  exit 1
fi
if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q 'cellpack.*pack a text screen'; then
  echo "FAIL: man -l does not render the NAME section"
  exit 1
fi

if ! command -v mandoc >/dev/null; then
  if [[ ${CELLPACK_REQUIRE_MANDOC:-} == 1 ]]; then
    echo "FAIL: mandoc is missing and CELLPACK_REQUIRE_MANDOC=1 (apt-get install mandoc)"
    exit 1
  fi
  echo "SKIP: mandoc is not installed (apt-get install mandoc)"
  exit 77
fi
if ! lint=$(mandoc -T lint -W style "$page" 2>&1) || [[ -n $lint ]]; then
  printf 'FAIL: mandoc -T lint:\n%s\n' "$lint"
  exit 1
fi
echo "ok: man -l renders, mandoc -T lint is silent"
