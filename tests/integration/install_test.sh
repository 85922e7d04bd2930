#!/usr/bin/env bash
# cmake --install puts the tools and their pages under a prefix, and the installed tools work.
# usage: install_test.sh BUILD_DIR SAMPLE
set -euo pipefail
build=$1
sample=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for tool in cellpack cellunpack cellconv; do
  [[ -x $prefix/bin/$tool ]] || { echo "FAIL: no bin/$tool"; exit 1; }
  [[ -f $prefix/share/man/man1/$tool.1 ]] || { echo "FAIL: no share/man/man1/$tool.1"; exit 1; }
done

status=0
"$prefix/bin/cellpack" <"$sample" >"$prefix/listing" 2>"$prefix/report" || status=$?
[[ $status == 0 ]] || { echo "FAIL: installed cellpack exited $status"; exit 1; }
[[ $(cat "$prefix/report") == $'count:2999\r' ]] || { echo "FAIL: report $(od -c "$prefix/report")"; exit 1; }
[[ $(stat -c %s "$prefix/listing") == 9029 ]] || { echo "FAIL: listing is not 9029 bytes"; exit 1; }
[[ $(head -n 1 "$prefix/listing") == $'30000 \' chars\r' ]] || { echo "FAIL: first line"; exit 1; }
"$prefix/bin/cellunpack" <"$prefix/listing" | "$prefix/bin/cellpack" 2>/dev/null | cmp -s - "$prefix/listing" ||
  { echo "FAIL: the installed tools do not round-trip the sample's listing"; exit 1; }
"$prefix/bin/cellconv" "$sample" "$prefix/screen.ans" && "$prefix/bin/cellconv" "$prefix/screen.ans" "$prefix/back.csv" ||
  { echo "FAIL: the installed cellconv does not convert the sample"; exit 1; }
cmp -s "$prefix/back.csv" "$sample" || { echo "FAIL: the sample through ANSI is not the sample"; exit 1; }
echo "ok: installed under a prefix, ran on the sample and round-tripped its listing and its ANSI"
