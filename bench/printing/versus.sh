#!/usr/bin/env bash
# The Print job of the sample topic (BM_PrintSampleTopicWithNotesToPdf) from two builds, in
# alternating pairs whose order swaps from pair to pair: the median of each build's figure (itself
# the median of 11 jobs) and the median of the pair-by-pair ratio NEW / OLD.
# Usage: bench/printing/versus.sh OLD_BUILD NEW_BUILD [PAIRS]   (default 11 pairs)
set -euo pipefail
old=$1/bench/printing_bench
new=$2/bench/printing_bench
pairs=${3:-11}
figure() {
  "$1" --benchmark_filter=BM_PrintSampleTopicWithNotesToPdf --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["benchmarks"][0]["median_s"])'
}
results=()
for ((i = 0; i < pairs; i++)); do
  if ((i % 2 == 0)); then a=$(figure "$old"); b=$(figure "$new"); else b=$(figure "$new"); a=$(figure "$old"); fi
  results+=("$a $b")
done
printf '%s\n' "${results[@]}" | python3 -c '
import statistics, sys
rows = [tuple(map(float, line.split())) for line in sys.stdin if line.strip()]
old = statistics.median(r[0] for r in rows)
new = statistics.median(r[1] for r in rows)
ratio = statistics.median(r[1] / r[0] for r in rows)
print(f"print job, {len(rows)} pairs: old {old*1000:.1f} ms, new {new*1000:.1f} ms, new/old {ratio:.2f} (<= 1.00: no slower)")
'
