#!/usr/bin/env bash
# Installs what building and testing cellpack needs, and only what is missing: the one list of
# prerequisites, used by the README's Quick start and by CI.
# usage: scripts/prerequisites.sh GROUP...
#   build    compiler and build tools, and libansilove and libgd, which draw cellconv's PNG
#   test     GoogleTest, and what the integration tests run: Python, a BASIC interpreter,
#            man and mandoc, and the ansilove renderer that checks cellconv's pictures
#   checks   what CI runs besides: sanitizer and fuzzer runtimes, static analysers, the
#            Windows cross compiler and wine, the packaging tools and lintian, debootstrap,
#            and valgrind, which counts the instructions of a run
#   picture  what scripts/screenshot.sh needs to draw the sample in a real interpreter
# Debian and Ubuntu: installs with apt-get, as root or through sudo. Elsewhere it names what is
# needed and stops with status 1.
set -euo pipefail

declare -A groups=(
  [build]="g++ cmake ninja-build libansilove-dev libgd-dev"
  [test]="libgtest-dev python3 python3-pcbasic man-db mandoc ansilove"
  [checks]="clang libclang-rt-dev clang-tidy cppcheck g++-mingw-w64-x86-64 wine wine64
            dpkg-dev lintian unzip debootstrap valgrind"
  [picture]="python3-pcbasic python3-sdl2 xvfb x11-apps imagemagick"
)

packages=()
for group in "$@"; do
  if [[ -z ${groups[$group]+set} ]]; then
    echo "prerequisites: unknown group '$group' (build, test, checks, picture)" >&2
    exit 2
  fi
  read -r -a listed <<<"$(echo ${groups[$group]})"
  packages+=("${listed[@]}")
done
((${#packages[@]})) || { echo "usage: $0 build|test|checks|picture..." >&2; exit 2; }

if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
  echo "prerequisites: this system has no apt-get; install these (Debian package names) by hand:" >&2
  echo "  ${packages[*]}" >&2
  exit 1
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  # A package whose triggers wait (another apt-get is running, say) is installed all the same.
  [[ $status == installed || $status == triggers-* ]] || missing+=("$package")
done
((${#missing[@]})) || exit 0

if ((EUID == 0)); then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "prerequisites: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
echo "prerequisites: installing ${missing[*]}" >&2
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends "${missing[@]}"
