#!/usr/bin/env bash
# Runs the README as a new user would, so that it cannot drift from the programs: every fenced
# `sh` block after the Quick start, in order, in one shell, in a scratch folder laid out as a
# checkout after the Quick start's build (the programs in build/release, a copy of examples/),
# with HOME there. A block preceded by a line `<!-- not run: REASON -->` is left out.
#
# pcbasic runs headless there, as its configuration file says, with keys typed ahead for the
# programs that wait for one; each run must print nothing, for the loaders print only when
# they refuse what was merged, and pcbasic itself ends with status 0 even when a MERGE failed
# ("File not found").
# usage: readme_test.sh README CELLPACK CELLUNPACK CELLCONV EXAMPLES
# Exit status 77 (skipped) when pcbasic is missing, unless CELLPACK_REQUIRE_BASIC=1.
set -uo pipefail
readme=$1 examples=$5

if ! command -v pcbasic >/dev/null; then
  if [[ ${CELLPACK_REQUIRE_BASIC:-} == 1 ]]; then
    echo "FAIL: pcbasic is missing and CELLPACK_REQUIRE_BASIC=1 (apt-get install python3-pcbasic)"
    exit 1
  fi
  echo "SKIP: pcbasic is not installed (apt-get install python3-pcbasic)"
  exit 77
fi

# The blocks to run: after the Quick start's, each ```sh block not marked as not run.
script=$(awk '
  /^#+ .*[Qq]uick ?start/ { quick = 1 }
  /^<!-- not run: .+ -->$/ { skip = 1; next }
  /^```sh$/ { if (quick && seen_quick) { block = !skip } else if (quick) { seen_quick = 1 }
              inside = 1; skip = 0; next }
  /^```/ && inside { inside = 0; block = 0; next }
  inside && block { print; next }
  NF { skip = 0 }
' "$readme")
[[ -n $script ]] || { echo "FAIL: no sh block after the Quick start in $readme"; exit 1; }
# A shell block in another fence (```bash, ```shell, ```console, or indented in a list) would
# be left out without a word: the README writes each as ```sh at the start of a line.
if unrun=$(grep -nE '^[[:space:]]*```[[:space:]]*(ba|z)?sh|^[[:space:]]*```[[:space:]]*(shell|console)' \
  "$readme" | grep -vE '^[0-9]+:```sh$'); then
  echo "FAIL: shell blocks the test would not run; fence them as \`\`\`sh at the line's start:"
  echo "$unrun"
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/checkout/build/release" "$scratch/home/.config/pcbasic-2.0"
for program in "$2" "$3" "$4"; do
  ln -s "$(realpath "$program")" "$scratch/checkout/build/release/"
done
cp -R "$examples" "$scratch/checkout/examples"
cat >"$scratch/home/.config/pcbasic-2.0/PCBASIC.INI" <<'EOF'
[pcbasic]
interface=none
keys="    "
output=PCBASIC.OUT
EOF

# What pcbasic printed while it ran, which must be nothing but blanks and the Ctrl-Z that ends
# the file it wrote.
cat >"$scratch/pcbasic-said-nothing.sh" <<'EOF'
pcbasic() {
  rm -f PCBASIC.OUT
  command pcbasic "$@" || return
  if [[ -s PCBASIC.OUT ]] && tr -d ' \r\n\032' <PCBASIC.OUT | grep -q .; then
    echo "pcbasic printed:" >&2
    cat PCBASIC.OUT >&2
    return 1
  fi
}
EOF

# No terminal: pcbasic's text interface then draws nothing, and nothing waits for a key. Each
# line is run and its status checked on its own, for set -e lets a command fail unseen before
# the last && of a list ("mkdir -p D && cp F D && cd D").
(
  cd "$scratch/checkout" &&
    HOME=$scratch/home XDG_CONFIG_HOME=$scratch/home/.config \
      XDG_DATA_HOME=$scratch/home/.local/share \
      bash -c 'source "$1"; set -uo pipefail
        while IFS= read -r -u 3 line; do
          printf "+ %s\n" "$line"
          eval "$line" || exit
        done 3<<<"$2"' readme \
      "$scratch/pcbasic-said-nothing.sh" "$script"
) </dev/null >"$scratch/log" 2>&1
status=$?
if ((status != 0)); then
  echo "FAIL: a README command failed (status $status); the run, each command after a +:"
  cat "$scratch/log"
  exit 1
fi
echo "ok: $(grep -c . <<<"$script") README lines ran as printed"
