#!/usr/bin/env bash
# Times the search as a whole process (qvrbook search --count) against ripgrep (rg -i -F -c,
# or -w for the whole-word query) over the same texts written into one file, warm cache: ours
# as the program searches (on its default number of threads) and on one thread. The three
# commands take turns, which goes first rotating from round to round, and each round gives one
# ratio of each of ours to ripgrep; the figures are the medians of the runs' times and ratios.
#
#   bench/search/compare.sh BUILD_DIR [BOOK_DIR]
#
# BUILD_DIR is a normal build with the benchmarks on. BOOK_DIR defaults to a 20,000-topic
# synthetic book written once by "qvrbook synth" under $TMPDIR and kept for later runs.
# RUNS sets the number of pairs (default 15). IN_PROCESS=1 also runs the in-process benchmark.
set -euo pipefail
build=${1:?usage: compare.sh BUILD_DIR [BOOK_DIR]}
# The book's name says which generator made it: one with bytes above 0x7F in its texts.
book=${2:-${TMPDIR:-/tmp}/qvr-search-bench-book-2}
qvrbook=$build/app/qvrbook
texts=$book/search-texts.txt
runs=${RUNS:-15}
areas=credits,advisors,foreword,topics,hello,extra

command -v rg >/dev/null || { echo "compare.sh: ripgrep (rg) is not installed" >&2; exit 1; }
[[ -f $book/KBXLarge.MED ]] || "$qvrbook" synth "$book" --topics 20000 >/dev/null
[[ -f $texts ]] || "$build/bench/qvr_search_texts" "$book" "$texts"
# Every file is dropped from the page cache and read again in one sequential pass, so both tools
# find their files cached the same way (in the large pieces read-ahead makes) whatever earlier
# reads left behind; the time to map a cached file depends on it.
for file in "$book"/*.MED "$book"/*.MDX "$texts"; do
    dd if="$file" iflag=nocache count=0 status=none 2>/dev/null || true
    cat "$file" >/dev/null
done

# Microseconds since the epoch, without starting a process.
now_us() { local t=${EPOCHREALTIME/./}; echo "$t"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare NAME FLAG QUERY RG_FLAG RG_PATTERN: one line of the table.
compare() {
    local name=$1 flag=$2 query=$3 rgflag=$4 rgquery=$5
    local engine=() single=() ripgrep=() ratios=() singles=() i k t
    local -a took
    run() { # run K: one of the three commands, timed into took[K]
        local start end
        start=$(now_us)
        case $1 in
        0) "$qvrbook" search "$book" "$query" --areas "$areas" --count $flag >/dev/null ;;
        1) "$qvrbook" search "$book" "$query" --areas "$areas" --count --threads 1 $flag >/dev/null ;;
        2) rg $rgflag -c "$rgquery" "$texts" >/dev/null || true ;;
        esac
        end=$(now_us)
        took[$1]=$((end - start))
    }
    run 0; run 1; run 2
    for ((i = 0; i < runs; i++)); do
        # The command run later in a round measures a few per cent faster: the order rotates.
        for ((k = 0; k < 3; k++)); do run $(((i + k) % 3)); done
        engine+=(${took[0]}) single+=(${took[1]}) ripgrep+=(${took[2]})
        ratios+=($(awk -v a=${took[0]} -v b=${took[2]} 'BEGIN { printf "%.4f", a / b }'))
        singles+=($(awk -v a=${took[1]} -v b=${took[2]} 'BEGIN { printf "%.4f", a / b }'))
    done
    local em rm ratio one hits lines
    em=$(printf '%s\n' "${engine[@]}" | median)
    rm=$(printf '%s\n' "${ripgrep[@]}" | median)
    ratio=$(printf '%s\n' "${ratios[@]}" | median)
    one=$(printf '%s\n' "${singles[@]}" | median)
    hits=$("$qvrbook" search "$book" "$query" --areas "$areas" --count $flag)
    lines=$(rg $rgflag -c "$rgquery" "$texts" || echo 0)
    local goal="met"
    awk -v r="$ratio" 'BEGIN { exit !(r > 0.5) }' && goal="NOT met"
    printf '%-22s %9.1f %9.1f %7.2f  %-9s %9.2f  %s / %s\n' "$name" \
        "$(awk -v v="$em" 'BEGIN { print v / 1000 }')" "$(awk -v v="$rm" 'BEGIN { print v / 1000 }')" \
        "$ratio" "$goal" "$one" "$hits" "$lines"
}

threads=$(awk -v n="$(nproc)" 'BEGIN { print (n < 8) ? n : 8 }')
echo "search: qvrbook search --count against rg -c, whole process, warm cache, $runs rotating rounds"
echo "  cores: $(nproc), engine threads: $threads (and 1), load: $(cut -d' ' -f1-3 /proc/loadavg); book: $(stat -c %s "$book/KBXLarge.MED") bytes of topic text file"
printf '  %-22s %9s %9s %7s  %-9s %9s  %s\n' query "engine ms" "rg ms" ratio "<= 0.50" "1 thread" "hits (engine / rg lines)"
# name|query (printf %b)|qvrbook option|rg options|rg pattern when not the query
while IFS='|' read -r name query flag rgflag rgquery; do
    printf '  '
    query=$(printf '%b' "$query")
    compare "$name" "$flag" "$query" "$rgflag" "${rgquery:-$query}"
done <<'QUERIES'
rare word|noslumgultal||-i -F
common word|fever||-i -F
the|the||-i -F
e e e|e e e||-i -F
phrase|warm water||-i -F
whole word|warm water|--whole-word|-i -F -w
30 characters|gently pain better doctor when||-i -F
bytes 0x80-0xFF|caf\xe9 \xc9t\xe9||-i|(?-u)caf[\xC9\xE9] [\xC9\xE9]t[\xC9\xE9]
nearly every record|e||-i -F
QUERIES

printf '  %-22s %s\n' "fixed cost" "$("$(dirname "$0")/../paired.sh" -n "$runs" \
    "'$qvrbook' search '$book' '' --count" "rg -c noslumgultal /dev/null") (empty query; rg on an empty file)"

# No search on one thread that reads every byte can beat this: one compare per byte over the
# mapped texts. The single-threaded engine on "e e e" beside it (goal: within 1.3 of it).
printf '  %-22s %s\n' "floor of a full scan" "$("$(dirname "$0")/../paired.sh" -n "$runs" \
    "'$build/bench/qvr_scan_floor' '$book/KBXLarge.MED'" "rg -i -F -c 'e e e' '$texts'") (map and compare each byte once; rg on e e e)"
printf '  %-22s %s\n' "1 thread on the floor" "$("$(dirname "$0")/../paired.sh" -n "$runs" \
    "'$qvrbook' search '$book' 'e e e' --areas $areas --count --threads 1" \
    "'$build/bench/qvr_scan_floor' '$book/KBXLarge.MED'") (e e e on one thread against the floor; goal <= 1.3)"

if [[ ${IN_PROCESS:-0} == 1 ]]; then
    echo
    echo "in process:"
    QVR_BENCH_BOOK=$book "$build/bench/qvr_search_bench" --benchmark_repetitions=3 \
        --benchmark_report_aggregates_only=true | grep -E "median|engine/reference|topic text"
fi
