#!/usr/bin/env bash
# Measures cellpack beside standard tools on the same input, cellunpack and cellconv beside
# cellpack, by hand:
#   bench/run.sh [path/to/cellpack [path/to/cellunpack [path/to/cellconv]]]
# Needs valgrind, hyperfine, GNU time and python3 (Debian: valgrind hyperfine time python3).
# Budgets: instructions on the sample at most 4.5x cat's (.ci/run fails above 5x); cellunpack's
# instructions on the sample's listing at most 4.5x cat's on the sample; cpu time on 64 MiB at
# most 15x wc -l's; peak memory on 64 MiB at most 1 MiB above the peak on the sample; cellconv's
# values to BIN on the sample at most 5x cat's instructions; its import of a 64 MiB ANSI
# picture with --at at most 15x the cpu time of wc -l, and its peak memory there at most 1 MiB
# above the sample's; its conversion of a whole 80 x 20,000 picture (ANSI, BIN or XBin) to BIN,
# XBin, ANSI or the terminal at most 4 bytes a cell of peak memory above the sample's (its time
# is shown beside wc -l's, with no budget); the peak memory of the text screens' paths is shown.
# The packed listing: see its section below.
set -euo pipefail
cd "$(dirname "$0")/.."

cellpack=${1:-build/release/cellpack}
cellunpack=${2:-build/release/cellunpack}
cellconv=${3:-build/release/cellconv}
[[ -x $cellpack && -x $cellunpack && -x $cellconv ]] || cmake --workflow --preset release >/dev/null
sample=examples/screen.csv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The sample repeated to 64 MiB: realistic bytes, read to the end, then rejected for its count.
big=$work/big.csv
while (( $(stat -c %s "$big" 2>/dev/null || echo 0) < 64 * 1024 * 1024 )); do
  cat "$sample" "$sample" "$sample" "$sample" >>"$big"
done
truncate -s 64M "$big"

instructions() {  # total instructions of one run of "${@:2}" < $1
  local input=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$@" <"$input" >/dev/null 2>"$work/cg.log" || true
  sed -n 's/^==[0-9]*== Collected : //p' "$work/cg.log"
}
echo "== instructions on $sample (callgrind)"
cat_ir=$(instructions "$sample" cat)
cellpack_ir=$(instructions "$sample" "$cellpack")
awk -v a="$cellpack_ir" -v b="$cat_ir" 'BEGIN { printf "cat %d  cellpack %d  ratio %.2f (budget 4.5)\n", b, a, a / b }'
"$cellpack" <"$sample" >"$work/listing.bas" 2>/dev/null
cellunpack_ir=$(instructions "$work/listing.bas" "$cellunpack")
awk -v a="$cellunpack_ir" -v b="$cat_ir" \
  'BEGIN { printf "cellunpack on the listing %d  ratio to cat %.2f (budget 4.5)\n", a, a / b }'

echo "== cpu time on 64 MiB (hyperfine, user + system, mean of 20 runs)"
hyperfine --warmup 3 --runs 20 -i --export-json "$work/cpu.json" \
  "wc -l < $big" "$cellpack < $big" >/dev/null 2>&1
python3 - "$work/cpu.json" <<'PY'
import json, sys
wc, cellpack = json.load(open(sys.argv[1]))["results"]
cpu = lambda r: r["user"] + r["system"]
print(f"wc -l {cpu(wc) * 1e3:.1f} ms  cellpack {cpu(cellpack) * 1e3:.1f} ms  "
      f"ratio {cpu(cellpack) / cpu(wc):.1f} (budget 15)")
print(f"wall: wc -l {wc['mean'] * 1e3:.1f} ms  cellpack {cellpack['mean'] * 1e3:.1f} ms")
PY

peak_kib() {  # maximum resident set of "$@" < $1, in KiB
  local input=$1
  shift
  /usr/bin/time -f '%M' -o "$work/rss" "$@" <"$input" >/dev/null 2>&1 || true
  tail -n 1 "$work/rss"  # after any "exited with non-zero status" line
}
echo "== peak memory (GNU time)"
small_rss=$(peak_kib "$sample" "$cellpack")
big_rss=$(peak_kib "$big" "$cellpack")
echo "sample ${small_rss} KiB  64 MiB ${big_rss} KiB  growth $((big_rss - small_rss)) KiB (budget 1024)"

echo "== cellconv"
cellconv_ir=$(instructions "$sample" "$cellconv" --from values --to bin - -)
awk -v a="$cellconv_ir" -v b="$cat_ir" \
  'BEGIN { printf "values to BIN on the sample %d  ratio to cat %.2f (budget 5)\n", a, a / b }'
# An 80-column picture of 64 MiB: coloured rows of 79 characters, so that CR LF ends each.
ansi=$work/big.ans
python3 - "$ansi" <<'PY'
import sys
rows = []
for n in range(64):
    row = "".join(f"\x1b[{30 + (n + k) % 8};{40 + k % 8}m" + chr(65 + (n + k) % 26) * 5 for k in range(15))
    rows.append(row + "\x1b[1m" + "#" * 4 + "\x1b[0m\r\n")
block = "".join(rows).encode("latin-1")
with open(sys.argv[1], "wb") as out:
    while out.tell() < 64 * 1024 * 1024:
        out.write(block)
PY
"$cellconv" "$sample" "$work/sample.ans"
hyperfine --warmup 2 --runs 10 -i --export-json "$work/ansi.json" \
  "wc -l < $ansi" "$cellconv --at 40,100000 $ansi --to bin -" >/dev/null 2>&1
python3 - "$work/ansi.json" <<'PY'
import json, sys
wc, cellconv = json.load(open(sys.argv[1]))["results"]
cpu = lambda r: r["user"] + r["system"]
print(f"ANSI import of 64 MiB: wc -l {cpu(wc) * 1e3:.1f} ms  cellconv {cpu(cellconv) * 1e3:.1f} ms  "
      f"ratio {cpu(cellconv) / cpu(wc):.1f} (budget 15)")
PY
small_ansi=$(peak_kib "$work/sample.ans" "$cellconv" - --from ansi --to bin /dev/null)
big_ansi=$(peak_kib "$ansi" "$cellconv" - --from ansi --at 40,100000 --to bin /dev/null)
echo "peak memory: sample ${small_ansi} KiB  64 MiB ${big_ansi} KiB  growth $((big_ansi - small_ansi)) KiB (budget 1024)"

# A tall 80-column picture converted whole: 20,000 rows of colours, bold, cursor moves forward
# and back, saved and restored positions and a row placed now and then by its number, none of
# them reaching the 80th column (which would wrap).
tall=$work/tall.ans
python3 - "$tall" <<'PY'
import sys
rows = []
for n in range(20000):
    row = f"\x1b[{n + 1};1H" if n % 50 == 0 else ""
    for k in range(9):
        bold = ";1" if (n + k) % 3 == 0 else ""
        row += f"\x1b[{30 + (n + k) % 8};{40 + (n * 3 + k) % 8}{bold}m" + chr(176 + (n + k) % 48) * 6
        row += "\x1b[2C" if k % 2 else "\x1b[s\x1b[3C\x1b[u\x1b[1C"
    rows.append(row + "\x1b[4D\x1b[0m##\r\n")
with open(sys.argv[1], "wb") as out:
    out.write("".join(rows).encode("latin-1"))
PY
tall_cells=$((80 * 20000))
# The whole picture, or the figures below measure a failure.
"$cellconv" "$tall" "$work/tall.xb"
[[ $(head -c 9 "$work/tall.xb" | od -An -tu2 -j5 | tr -s ' ') == " 80 20000" ]] ||
  { echo "the tall picture did not convert to an XBin of 80 x 20000" >&2; exit 1; }
hyperfine --warmup 2 --runs 10 -i --export-json "$work/tall.json" \
  "wc -l < $tall" "$cellconv $tall --to xbin /dev/null" >/dev/null 2>&1
python3 - "$work/tall.json" "$(stat -c %s "$tall")" <<'PY'
import json, sys
wc, cellconv = json.load(open(sys.argv[1]))["results"]
cpu = lambda r: r["user"] + r["system"]
print(f"80 x 20000 ANSI ({int(sys.argv[2]) / 2**20:.1f} MiB) whole to XBin: wc -l {cpu(wc) * 1e3:.1f} ms  "
      f"cellconv {cpu(cellconv) * 1e3:.1f} ms  ratio {cpu(cellconv) / cpu(wc):.1f}")
PY
# Hostile text art: an Avatar file of 100,000 bytes that clears to the end of the row 50,000
# times on a picture that its SAUCE record makes 65,535 columns wide. Each clear fills a row's
# bytes at once; shown beside wc -l, with no budget (a file of clears costs its length times a
# row, bounded by the picture's 4,000,000 cells).
clears=$work/clears.avt
python3 - "$clears" <<'PY'
import struct, sys
body = b"\x16\x07" * 50000
sauce = (b"SAUCE00" + b" " * 75 + b"20261214" + struct.pack("<I", len(body)) + bytes([1, 1])
         + struct.pack("<HHHH", 65535, 1, 0, 0) + bytes(24))
with open(sys.argv[1], "wb") as out:
    out.write(body + b"\x1a" + sauce)
PY
hyperfine --warmup 1 --runs 5 -i --export-json "$work/clears.json" \
  "wc -l < $clears" "$cellconv $clears --to xbin /dev/null" >/dev/null 2>&1
python3 - "$work/clears.json" <<'PY'
import json, sys
wc, cellconv = json.load(open(sys.argv[1]))["results"]
cpu = lambda r: r["user"] + r["system"]
print(f"Avatar, 50,000 clears to the end of a 65,535-column row: wc -l {cpu(wc) * 1e3:.1f} ms  "
      f"cellconv {cpu(cellconv) * 1e3:.1f} ms")
PY

# Peak memory on every whole-picture path: the tall picture as ANSI, BIN and XBin into BIN, XBin,
# ANSI and the terminal, beside the same path on the sample (budget 4 bytes a cell; ANSI's and
# the terminal's text goes out as it is made); then the text screens' formats, an 80 x 50 screen
# beside the sample.
"$cellconv" "$tall" "$work/tall.bin"
"$cellconv" "$sample" "$work/sample.bin"
"$cellconv" "$sample" "$work/sample.xb"
for from in ans bin xb; do
  for to in bin xbin ansi term; do
    small_whole=$(peak_kib /dev/null "$cellconv" "$work/sample.$from" --to "$to" /dev/null)
    tall_whole=$(peak_kib /dev/null "$cellconv" "$work/tall.$from" --to "$to" /dev/null)
    awk -v f="$from" -v o="$to" -v s="$small_whole" -v t="$tall_whole" -v c="$tall_cells" 'BEGIN {
      printf "peak memory, %s to %s: sample %d KiB  80 x 20000 %d KiB  %.2f bytes a cell beyond the sample%s\n",
        f, o, s, t, (t - s) * 1024 / c, " (budget 4)" }'
  done
done
"$cellconv" --size 80x50 "$work/tall.xb" "$work/screen50.bsv"
"$cellconv" "$sample" "$work/sample.bsv"
for path in "bsave bin" "bsave xbin" "bsave ansi" "bsave term" "xbin values" "xbin listing" \
  "xbin bsave" "bsave values" "bsave listing"; do
  read -r from to <<<"$path"
  [[ $from == bsave ]] && small_input=$work/sample.bsv big_input=$work/screen50.bsv
  [[ $from == xbin ]] && small_input=$work/sample.xb big_input=$work/screen50.xb
  [[ -e $work/screen50.xb ]] || "$cellconv" "$work/screen50.bsv" "$work/screen50.xb"
  small_screen=$(peak_kib /dev/null "$cellconv" "$small_input" --to "$to" /dev/null)
  big_screen=$(peak_kib /dev/null "$cellconv" "$big_input" --to "$to" /dev/null)
  echo "peak memory, $from to $to: 40 x 25 ${small_screen} KiB  80 x 50 ${big_screen} KiB"
done

# Pictures: an 80 x 25 screen from a photo of a megapixel (python3-skimage's chelsea enlarged
# to 1155 x 866, as JPEG and PNG), the least of 5 runs on one core (goal 0.25 s); the peak memory
# of an 80 x 2,000 screen from a picture of 720 x 32,000 pixels beside an 80 x 25 one from a
# picture of 720 x 400 (libgd holds the picture itself, 4 bytes a pixel and, while it decodes a
# PNG, its rows once more; the fitting holds a band of rows, the search a strip of 16 rows and
# the rows around it); then the measuring
# harness (../shared/image-screen, or $CELLPACK_IMAGE_SCREEN) against chafa, both sizes and
# modes: its tables of SSIM, MS-SSIM and CIEDE2000 (CELLPACK_NO_CHAFA=1 leaves chafa out);
# the time and the tables also with --cell-by-cell, the search's first stage alone; and the
# tables on each set of pictures in bench/pictures whose Debian packages are installed.
# Skipped without Debian's python3 with PIL and the skimage pictures.
photo=/usr/lib/python3/dist-packages/skimage/data/chelsea.png
if [[ -r $photo ]] && /usr/bin/python3 -c 'import PIL' 2>/dev/null; then
  echo "== pictures"
  /usr/bin/python3 - "$photo" "$work" <<'PY'
import sys
from PIL import Image
photo, work = sys.argv[1], sys.argv[2]
big = Image.open(photo).convert("RGB").resize((1155, 866), Image.LANCZOS)
big.save(f"{work}/photo.jpg", quality=92)
big.save(f"{work}/photo.png")
big.resize((720, 32000)).save(f"{work}/tall.png")
big.resize((720, 400)).save(f"{work}/screen.png")
PY
  for kind in jpg png; do
    for search in "" --cell-by-cell; do
      least=
      for _ in 1 2 3 4 5; do
        /usr/bin/time -f %e -o "$work/seconds" "$cellconv" "$work/photo.$kind" --size 80x25 \
          $search "$work/photo.bin" 2>/dev/null
        seconds=$(tail -n 1 "$work/seconds")
        least=$(awk -v a="${least:-$seconds}" -v b="$seconds" 'BEGIN { print (b < a) ? b : a }')
      done
      if [[ -z $search ]]; then
        echo "80 x 25 from a 1155 x 866 $kind: $least s, least of 5 on one core (goal 0.25 s)"
      else
        echo "  the same $search (each cell on its own): $least s"
      fi
    done
  done
  screen_kib=$(peak_kib /dev/null "$cellconv" "$work/screen.png" --size 80x25 "$work/screen.bin")
  tall_kib=$(peak_kib /dev/null "$cellconv" "$work/tall.png" --size 80x2000 "$work/tall.bin")
  echo "peak memory: 80 x 25 from 720 x 400 pixels $screen_kib KiB, 80 x 2,000 from 720 x 32,000 pixels $tall_kib KiB"
  harness=${CELLPACK_IMAGE_SCREEN:-../shared/image-screen}
  if [[ -r $harness/run.sh ]]; then
    chafa=()
    [[ ${CELLPACK_NO_CHAFA:-} == 1 ]] && chafa=(--no-chafa)
    OUT=$work/image-screen sh "$harness/run.sh" "$cellconv {src} --size {cols}x{rows} {ice} {out}" \
      --name cellconv --no-halfblock "${chafa[@]}" 2>/dev/null | sed -n '/^### /,$p'
    # The first stage alone, each cell the closest on its own, for what the second adds.
    echo "-- with --cell-by-cell"
    OUT=$work/image-screen-cells sh "$harness/run.sh" \
      "$cellconv {src} --size {cols}x{rows} {ice} --cell-by-cell {out}" --name cell-by-cell \
      --no-halfblock --no-chafa 2>/dev/null | sed -n '/^### /,$p'
    # The same against chafa on the other sets of pictures in bench/pictures, each where the
    # Debian packages its second line names are installed.
    for list in bench/pictures/*.txt; do
      missing=$(awk '!/^#/ && NF { print $3 }' "$list" | while read -r path; do
        [[ -r $path ]] || echo "$path"
      done)
      if [[ -n $missing ]]; then
        echo "-- ${list##*/}: skipped, $(sed -n 2p "$list" | sed 's/^# //') not all installed"
        continue
      fi
      echo "-- ${list##*/}: $(sed -n 1p "$list" | sed 's/^# //')"
      OUT=$work/image-screen-${list##*/} sh "$harness/run.sh" \
        "$cellconv {src} --size {cols}x{rows} {ice} {out}" --images "$PWD/$list" --name cellconv \
        --no-halfblock "${chafa[@]}" 2>/dev/null | sed -n '/^### /,$p'
    done
  fi
fi

# The packed listing beside the hex listing, on real art: the 40 x 25 and 80 x 25 windows at the
# top-left corner of every piece in $CELLPACK_ART (../shared/art/ans unless set; the art is read
# where it lies, never copied), and random cells (fixed seed). Memory: what each listing takes
# once merged, as cellconv --info tells it. Budgets: at 40 and at 80 columns the median window
# at most 12 % of its hex listing, the worst at most 25 %; random cells at most 60 %. Time:
# drawing each screen in pcbasic with examples/drawpacked.bas, against examples/loader.bas with
# the hex listing (skipped without pcbasic); the goal is the packed loader no slower on any
# screen.
art=${CELLPACK_ART:-../shared/art/ans}
echo "== packed listing: BASIC memory against the hex listing's (cellconv --info), on $art"
# The coding this one replaced, measured the same way on the same windows before it went:
echo "previous coding: 40 x 25 median 23.5 % worst 40.4 %; 80 x 25 median 22.8 % worst 38.2 %; random cells 56.6 % (40), 56.5 % (80)"
python3 - "$work/random40.bin" "$work/random80.bin" <<'PY'
import random, sys
for name, columns in zip(sys.argv[1:], (40, 80)):
    rng = random.Random(18)
    open(name, "wb").write(bytes(rng.randrange(256) for _ in range(2 * columns * 25)))
PY
memory_ratio() {  # the packed listing's memory over the hex listing's, in %, for cellconv INPUT...
  "$cellconv" --info "$@" | awk -F': ' '
    $1 == "listing memory" { split($2, h, " ") }
    $1 == "packed listing memory" { split($2, p, " ") }
    END { printf "%.1f %d %d\n", 100 * p[1] / h[1], p[1], h[1] }'
}
windows=()
if [[ -d $art ]]; then
  for piece in "$art"/*; do
    for columns in 40 80; do
      window=$work/window$((${#windows[@]} + 1)).bin
      "$cellconv" --size "${columns}x25" --at 0,0 "$piece" --to bin "$window" 2>/dev/null
      windows+=("$columns $window $(basename "$piece")")
    done
  done
else
  echo "skipped: no art in $art (set CELLPACK_ART)"
fi
for columns in 40 80; do
  : >"$work/ratios"
  for entry in "${windows[@]}"; do
    read -r width window name <<<"$entry"
    [[ $width == "$columns" ]] || continue
    read -r ratio packed hex < <(memory_ratio --columns "$columns" "$window")
    printf '%-28s %d x 25 %6d of %6d bytes  %5.1f %%\n' "$name" "$columns" "$packed" "$hex" "$ratio"
    echo "$ratio" >>"$work/ratios"
  done
  [[ -s $work/ratios ]] && sort -n "$work/ratios" | awk -v c="$columns" '{ r[NR] = $1 } END {
    median = NR % 2 ? r[(NR + 1) / 2] : (r[NR / 2] + r[NR / 2 + 1]) / 2
    printf "real art %d x 25: %d windows  median %.1f %% (budget 12)  worst %.1f %% (budget 25)\n", c, NR, median, r[NR] }'
  read -r ratio packed hex < <(memory_ratio --columns "$columns" "$work/random$columns.bin")
  printf 'random cells %d x 25: %d of %d bytes  %.1f %% (budget 60)\n' "$columns" "$packed" "$hex" "$ratio"
done

echo "== packed listing: drawing a screen in pcbasic, drawpacked against the hex loader"
# The previous coding's loader, timed the same way on the same screens before it went (once):
echo "previous coding: real art median 2.13 s (40 x 25), 4.58 s (80 x 25); sample 1.35 s; random cells 1.45 s (40), 2.95 s (80); slower than the hex loader on dense art (k1-remix 40 x 25 2.65 s, ungenannt_cowboy 3.20 s)"
if ! command -v pcbasic >/dev/null; then
  echo "skipped: pcbasic is not installed (apt-get install python3-pcbasic)"
else
  # The seconds BASIC takes from the start of a program that draws listing $1 (packed or hex,
  # from $work/$1.BAS) at width $2 to its end, by TIMER, the program doing nothing else: the hex
  # listing drawn by examples/loader.bas (or loader80.bas) without its lines that write CELLS.TXT
  # and wait for a key, the packed one by RESTORE and GOSUB into examples/drawpacked.bas. The
  # least of $3 runs and of $4 (an earlier least, if any), since the interpreter's own pauses
  # and the machine's load only ever add time.
  draw_seconds() {
    local kind=$1 columns=$2 runs=$3 best=${4:-} program run
    cp "$work/$kind.BAS" "$work/LISTING.BAS"
    if [[ $kind == packed ]]; then
      printf '%s\r\n' "10 T!=TIMER: SCREEN 0: WIDTH $columns: RESTORE 30000: GOSUB 60000" \
        >"$work/MAIN.BAS"
      cp examples/drawpacked.bas "$work/DRAW.BAS"
      program='LOAD "MAIN.BAS":MERGE "DRAW.BAS":MERGE "LISTING.BAS":RUN'
    else
      local loader=examples/loader.bas
      [[ $columns == 80 ]] && loader=examples/loader80.bas
      # Lines up to the POKEs, then on to the end; 500 is the size check's error trap.
      { printf '5 T!=TIMER\r\n'; awk '{ n = $1 + 0 } n < 180' "$loader"; printf '180 GOTO 20000\r\n'
        awk '{ n = $1 + 0 } n >= 500' "$loader"; } >"$work/MAIN.BAS"
      program='LOAD "MAIN.BAS":MERGE "LISTING.BAS":RUN'
    fi
    printf '%s\r\n' '20000 T!=TIMER-T!: OPEN "O", #1, "TIME.TXT": PRINT #1, T!: CLOSE #1: END' \
      >>"$work/MAIN.BAS"
    for ((run = 0; run < runs; run++)); do
      rm -f "$work/TIME.TXT"
      (cd "$work" && HOME=$work pcbasic --interface=none --quit=True --exec="$program" </dev/null >/dev/null 2>&1)
      # A run that drew nothing has no time: the bench stops rather than judge without one.
      [[ -s $work/TIME.TXT ]] || { echo "pcbasic drew no $kind listing ($name)" >&2; exit 1; }
      best=$(tr -d ' \r\032' <"$work/TIME.TXT" | awk -v b="$best" '{ print (b == "" || $1 < b) ? $1 : b }')
    done
    echo "$best"
  }
  # The writer's budget, in % of the hex loader's time.
  budget=$(sed -n 's/^constexpr std::int64_t kBudgetPercent = \([0-9]*\);$/\1/p' \
    src/formats/listing/packed_coding.cpp)
  [[ -n $budget ]] || { echo "no kBudgetPercent in src/formats/listing/packed_coding.cpp" >&2; exit 1; }
  over_budget() {  # true when drawpacked's least time passes the budget
    awk -v h="${seconds[hex]}" -v p="${seconds[packed]}" -v b="$budget" 'BEGIN { exit !(p > h * b / 100) }'
  }
  declare -A seconds
  over=0
  for entry in "40 examples/screen.csv sample" "40 $work/random40.bin random" \
    "80 $work/random80.bin random" "${windows[@]}"; do
    read -r columns input name <<<"$entry"
    width=()
    [[ $input == *.bin ]] && width=(--columns "$columns")
    for kind in hex packed; do
      "$cellconv" "${width[@]}" $([[ $kind == packed ]] && echo --packed) "$input" \
        --to listing "$work/$kind.BAS" 2>/dev/null
      seconds[$kind]=$(draw_seconds "$kind" "$columns" 2)
    done
    # A screen over the budget is timed three times more, each way, before it counts.
    retimed=
    if over_budget; then
      retimed="  (5 runs)"
      for _ in 1 2 3; do
        for kind in hex packed; do
          seconds[$kind]=$(draw_seconds "$kind" "$columns" 1 "${seconds[$kind]}")
        done
      done
    fi
    verdict=$(awk -v h="${seconds[hex]}" -v p="${seconds[packed]}" \
      'BEGIN { printf "%5.1f %%", 100 * p / h }')
    if over_budget; then
      verdict+="  OVER BUDGET"
      over=$((over + 1))
    fi
    printf '%-28s %d x 25: hex loader %6.2f s  drawpacked %6.2f s  %s%s\n' "$name" "$columns" \
      "${seconds[hex]}" "${seconds[packed]}" "$verdict" "$retimed"
  done
  echo "screens where drawpacked took more than $budget % of the hex loader's time: $over (budget 0)"
  if ((over > 0)); then
    exit 1
  fi
fi
