#!/usr/bin/env bash
# scripts/prerequisites.sh installs exactly what is missing, and stops with a clear message
# where it cannot: run against stand-ins for dpkg-query, apt-get and sudo that record what they
# were asked.
# usage: prerequisites_test.sh SCRIPT
set -uo pipefail
script=$1
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT
failures=0
check() {  # check NAME EXPECTED ACTUAL
  if [[ $2 != "$3" ]]; then
    printf 'FAIL: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
    failures=$((failures + 1))
  fi
}

mkdir "$fake/bin"
# Installed: everything of the build group but cmake.
cat >"$fake/bin/dpkg-query" <<'STUB'
#!/bin/bash
case ${@: -1} in g++|ninja-build|libansilove-dev|libgd-dev) printf installed ;; *) printf not-installed ;; esac
STUB
cat >"$fake/bin/apt-get" <<'STUB'
#!/bin/bash
echo "apt-get $*" >>"$LOG"
STUB
cat >"$fake/bin/sudo" <<'STUB'
#!/bin/bash
echo "sudo" >>"$LOG"
"$@"
STUB
chmod +x "$fake/bin/"*
for tool in env bash; do ln -s "$(command -v $tool)" "$fake/bin/$tool"; done

run() {  # run PATH ARGS...: the script's status and what apt-get was asked, in one line
  local path=$1
  shift
  : >"$fake/log"
  LOG=$fake/log PATH=$path bash "$script" "$@" >/dev/null 2>"$fake/err"
  echo "$? $(tr '\n' ';' <"$fake/log")"
}

if ((EUID == 0)); then
  expected="0 apt-get update -q;apt-get install -y -q --no-install-recommends cmake;"
else
  expected="0 sudo;apt-get update -q;sudo;apt-get install -y -q --no-install-recommends cmake;"
fi
check "only the missing package is installed" "$expected" "$(run "$fake/bin" build)"

cat >"$fake/bin/dpkg-query" <<'STUB'
#!/bin/bash
printf installed
STUB
check "nothing is missing: apt-get is not run" "0 " "$(run "$fake/bin" build test)"

# Installed, with triggers still to run, as while another apt-get runs.
cat >"$fake/bin/dpkg-query" <<'STUB'
#!/bin/bash
case ${@: -1} in man-db) printf triggers-pending ;; mandoc) printf triggers-awaited ;; *) printf installed ;; esac
STUB
check "triggers pending: apt-get is not run" "0 " "$(run "$fake/bin" build test)"

rm "$fake/bin/apt-get"
check "no apt-get: stops" "1 " "$(run "$fake/bin" build)"
grep -q "g++ cmake ninja-build" "$fake/err" || { echo "FAIL: no apt-get: the packages are not named"; failures=$((failures + 1)); }

check "unknown group: stops" "2 " "$(run "$fake/bin" build nonsense)"

((failures == 0)) && echo "ok: prerequisites installs what is missing and names what it cannot"
exit $((failures != 0))
