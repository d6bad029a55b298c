#!/usr/bin/env bash
# Times the search as a whole process (qvrbook search) against ripgrep over the same texts
# written into one file, warm cache, then the engine against the reference search in process.
#
#   bench/search/compare.sh BUILD_DIR [BOOK_DIR]
#
# BUILD_DIR is a normal build with the benchmarks on. BOOK_DIR defaults to a synthetic book
# written once by "qvrbook synth" under $TMPDIR and kept for later runs.
set -euo pipefail
build=${1:?usage: compare.sh BUILD_DIR [BOOK_DIR]}
book=${2:-${TMPDIR:-/tmp}/qvr-search-bench-book}
qvrbook=$build/app/qvrbook
texts=$book/search-texts.txt
runs=${RUNS:-7}
areas=credits,advisors,foreword,topics,hello,extra

command -v rg >/dev/null || { echo "compare.sh: ripgrep (rg) is not installed" >&2; exit 1; }
[[ -f $book/KBXLarge.MED ]] || "$qvrbook" synth "$book"
[[ -f $texts ]] || "$build/bench/qvr_search_texts" "$book" "$texts"
cat "$book"/*.MED "$book"/*.MDX "$texts" >/dev/null # warm the cache

# The median wall time of $runs runs of the command, in milliseconds.
median_ms() {
    local times=()
    "$@" >/dev/null # one more warm-up
    for ((i = 0; i < runs; i++)); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$((runs / 2 + 1))p"
}

echo "cores: $(nproc); book: $book ($(stat -c %s "$book/KBXLarge.MED") bytes of topic text file)"
printf '%-20s %10s %10s %8s %s\n' query "engine ms" "rg ms" ratio "hits (engine / rg lines)"
while IFS='|' read -r name query flag; do
    engine=$(median_ms "$qvrbook" search "$book" "$query" --areas "$areas" $flag)
    ripgrep=$(median_ms rg -i -F -c "$query" "$texts")
    hits=$("$qvrbook" search "$book" "$query" --areas "$areas" $flag | tail -1 | cut -d' ' -f1)
    lines=$(rg -i -F -c "$query" "$texts" || true)
    ratio=$(awk -v a="$engine" -v b="$ripgrep" 'BEGIN { printf "%.2f", a / b }')
    printf '%-20s %10s %10s %8s %s / %s\n' "$name" "$engine" "$ripgrep" "$ratio" "$hits" "${lines:-0}"
done <<'QUERIES'
rare|noslumgultal|
common|fever|
phrase, whole word|warm water|--whole-word
QUERIES

echo
echo "in process:"
QVR_BENCH_BOOK=$book "$build/bench/qvr_search_bench" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true | grep -E "median|engine/reference|topic text"
