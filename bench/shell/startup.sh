#!/usr/bin/env bash
# Start-up on the 20,000-topic synthetic book: builds the book once, runs startup_bench RUNS times
# (one start per process) and prints the median of each phase and the median total beside the
# 150 ms goal.
#
#   bench/shell/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
book=${TMPDIR:-/tmp}/quillory-synth-20000
if [ ! -f "$book/KBXLarge.MED" ]; then
  "$build/app/qvrbook" synth "$book" --topics 20000 >/dev/null
fi
cp "$build/app/libqxdrvlst.so" "$book/"
"$build/bench/startup_bench" "$book" >/dev/null 2>&1 # warm the page cache
for _ in $(seq "$runs"); do "$build/bench/startup_bench" "$book" 2>/dev/null; done >"$book.runs"
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
total=$(awk '{ print $1 }' "$book.runs" | median)
app=$(sed -E 's/.*QApplication ([0-9.]+).*/\1/' "$book.runs" | median)
seq_ms=$(sed -E 's/.*start sequence ([0-9.]+).*/\1/' "$book.runs" | median)
deferred=$(sed -E 's/.*deferred start-up ([0-9.]+).*/\1/' "$book.runs" | median)
echo "median of $runs starts: $total ms to the first window (QApplication $app, start sequence $seq_ms, deferred start-up $deferred)"
awk -v t="$total" 'BEGIN { printf "ratio to the 150 ms goal: %.2f\n", t / 150 }'
