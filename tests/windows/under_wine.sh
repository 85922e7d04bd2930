#!/usr/bin/env bash
# Runs the end-to-end harness against the Windows executables under wine, in a throw-away
# prefix with a persistent server, so that each run takes a tenth of a second, not two.
# Also checks that the executables import no DLL that Windows itself does not provide.
# usage: under_wine.sh PREFIX EXE_DIR HARNESS
# Exit status 77 (skipped) when wine is missing, unless CELLPACK_REQUIRE_WINE=1.
set -euo pipefail
prefix=$1
exe_dir=$2
harness=$3

if ! command -v wine >/dev/null || ! command -v wineserver >/dev/null; then
  if [[ ${CELLPACK_REQUIRE_WINE:-} == 1 ]]; then
    echo "FAIL: wine is missing and CELLPACK_REQUIRE_WINE=1 (apt-get install wine wine64)"
    exit 1
  fi
  echo "SKIP: wine is not installed (apt-get install wine wine64)"
  exit 77
fi

for exe in "$exe_dir"/*.exe; do
  imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
  for dll in $imports; do
    case $dll in
      kernel32.dll | msvcrt.dll | api-ms-win-crt-*.dll | user32.dll | advapi32.dll) ;;
      *) echo "FAIL: $(basename "$exe") needs $dll beside it"; exit 1 ;;
    esac
  done
done

export WINEPREFIX=$prefix WINEDEBUG=-all
rm -rf "$prefix"
mkdir -p "$prefix"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
wineserver -p
wineboot -i >/dev/null 2>&1
"$harness"
