#!/usr/bin/env bash
# Runs two commands alternately and prints the median wall time of each and the median of the
# run-by-run ratio A/B, so that load on a shared machine falls on both alike.
#
#   bench/paired.sh [-n RUNS] 'COMMAND A' 'COMMAND B'
#
# Each command is run by this shell (eval) with its output discarded, after one warm-up run each.
# Prints: "A_ms B_ms ratio".
set -euo pipefail
runs=15
if [[ ${1:-} == -n ]]; then
    runs=$2
    shift 2
fi
a=${1:?usage: paired.sh [-n RUNS] 'COMMAND A' 'COMMAND B'}
b=${2:?usage: paired.sh [-n RUNS] 'COMMAND A' 'COMMAND B'}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_us() { echo "${EPOCHREALTIME/./}"; }

# Runs one command and echoes its wall time in microseconds.
time_us() {
    local start end
    start=$(now_us)
    eval "$1" >/dev/null 2>&1 || true
    end=$(now_us)
    echo $((end - start))
}

time_us "$a" >/dev/null
time_us "$b" >/dev/null
times_a=() times_b=() ratios=()
# The command run second in a pair measures a few per cent faster (seen with the same command
# on both sides), so the order swaps from pair to pair.
for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
        ta=$(time_us "$a")
        tb=$(time_us "$b")
    else
        tb=$(time_us "$b")
        ta=$(time_us "$a")
    fi
    times_a+=("$ta")
    times_b+=("$tb")
    ratios+=("$(awk -v x="$ta" -v y="$tb" 'BEGIN { printf "%.4f", x / y }')")
done
ma=$(printf '%s\n' "${times_a[@]}" | median)
mb=$(printf '%s\n' "${times_b[@]}" | median)
mr=$(printf '%s\n' "${ratios[@]}" | median)
awk -v a="$ma" -v b="$mb" -v r="$mr" 'BEGIN { printf "%.2f %.2f %.3f\n", a / 1000, b / 1000, r }'
