#!/usr/bin/env bash
# Start-up on the 20,000-topic synthetic book against the sample book: builds the synthetic book
# once, then runs startup_bench on the two books alternately, RUNS times each (one start per
# process, timed from the exec), and prints the medians and the median run-by-run ratios: time to
# the first window (goal: at most 1.2 times the sample book's), anonymous and peak resident
# memory at the first window (goal: each at most 16 MiB above the sample book's), and the time
# the dynamic loader takes before main.
#
#   bench/shell/startup.sh [BUILD_DIR] [RUNS] [BOOK_DIR]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
book=${3:-${TMPDIR:-/tmp}/qvr-search-bench-book-2}
if [ ! -f "$book/KBXLarge.MED" ]; then
  "$build/app/qvrbook" synth "$book" --topics 20000 >/dev/null
fi
cp "$build/app/libqxdrvlst.so" "$book/"
sample="$build/app"
runs_file=$(mktemp)
trap 'rm -f "$runs_file"' EXIT
# Warm the page cache for both books.
"$build/bench/startup_bench" "$book" >/dev/null 2>&1
"$build/bench/startup_bench" "$sample" >/dev/null 2>&1
for i in $(seq "$runs"); do
  # Which book goes first swaps from pair to pair: the second start of a pair runs warmer.
  if ((i % 2)); then order=("$book" "$sample"); else order=("$sample" "$book"); fi
  for b in "${order[@]}"; do
    line=$("$build/bench/startup_bench" "$b" 2>/dev/null)
    if [ "$b" = "$book" ]; then echo "large $i $line"; else echo "sample $i $line"; fi
  done
done >"$runs_file"
python3 - "$runs_file" "$runs" <<'PY'
import re, statistics, sys
runs = {}
for line in open(sys.argv[1]):
    kind, i, rest = line.split(" ", 2)
    m = re.match(r"([0-9.]+) ms from exec .*before main ([0-9.]+).*RssAnon ([0-9.]+) MiB, peak ([0-9.]+)", rest)
    runs.setdefault(int(i), {})[kind] = [float(v) for v in m.groups()]
pairs = [r for r in runs.values() if "large" in r and "sample" in r]
def med(kind, k): return statistics.median(p[kind][k] for p in pairs)
ratio = statistics.median(p["large"][0] / p["sample"][0] for p in pairs)
print("startup: %d alternating pairs, one start per process, timed from the exec" % len(pairs))
print("  %-44s %12s  %-24s %7s" % ("figure", "value", "yardstick", "ratio"))
print("  %-44s %9.1f ms  %-24s %7.2f  (goal <= 1.2: %s)" % (
    "exec to first window, 164 MB book", med("large", 0), "sample book %.1f ms" % med("sample", 0),
    ratio, "met" if ratio <= 1.2 else "NOT met"))
for k, name in ((2, "RssAnon"), (3, "peak resident")):
    extra = statistics.median(p["large"][k] - p["sample"][k] for p in pairs)
    print("  %-44s %8.1f MiB  %-24s %+7.1f  (goal <= +16 MiB: %s)" % (
        name + " at first window, 164 MB book", med("large", k),
        "sample book %.1f MiB" % med("sample", k), extra, "met" if extra <= 16 else "NOT met"))
before = med("large", 1)
print("  %-44s %9.1f ms  %-24s %7.2f" % ("before main (dynamic loader), 164 MB book", before,
      "exec to window %.1f ms" % med("large", 0), before / med("large", 0)))
print("  %-44s %9.1f ms  %-24s %7.2f  (goal < 1: %s)" % (
    "exec to first window, 164 MB book", med("large", 0), "goal 150 ms", med("large", 0) / 150,
    "met" if med("large", 0) < 150 else "NOT met"))
PY
