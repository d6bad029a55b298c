#!/usr/bin/env bash
# The closing after SIGTERM with a large settings file: the program (offscreen, on the sample
# book) is started with a 4 MB QUILLORY.INI of 400 [DOCUMENTn] sections, and once it runs it gets
# SIGTERM; the figure is the time from the signal to the end of the process, the closing's
# settings writes included. Runs alternate between PROGRAM_A and PROGRAM_B (program folders
# holding quillory, libqxdrvlst.so and the book) so that load on a shared machine falls on both
# alike; prints each one's median and the median of the run-by-run ratios A/B, beside the 500 ms
# goal.
#
#   bench/shell/closing.sh [RUNS] PROGRAM_FOLDER_A [PROGRAM_FOLDER_B]
set -euo pipefail
runs=${1:?usage: closing.sh RUNS FOLDER_A [FOLDER_B]}
a=${2:?usage: closing.sh RUNS FOLDER_A [FOLDER_B]}
b=${3:-}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillory-closing.XXXXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/run" && chmod 700 "$tmp/run"

# make_ini PATH: a desktop of three topic windows, then 400 [DOCUMENTn] sections of 40 keys of
# 250 characters (the first three also name their window's topic).
make_ini() {
  {
    printf '[OPTIONS]\nwelcome=0\nsave=1\n[PATHS]\nuser_data=%s/data/\n' "$tmp"
    printf '[MAINWIN]\ntop=0\nbottom=600\nleft=0\nright=800\nshow=1\n[DESKTOP]\ncount=3\n'
    for n in 1 2 3; do
      printf 'doctype%d=2\nleft%d=%d\ntop%d=%d\nright%d=500\nbottom%d=400\nstate%d=5\n' \
        "$n" "$n" $((30 * n)) "$n" $((20 * n)) "$n" "$n" "$n"
    done
    local value
    value=$(printf 'x%.0s' $(seq 250))
    for n in $(seq 400); do
      printf '[DOCUMENT%d]\n' "$n"
      [ "$n" -le 3 ] && printf 'data=%d\n' $((7 + 3 * n))
      for k in $(seq 40); do printf 'key%d=%s\n' "$k" "$value"; done
    done
  } >"$1"
}

# one FOLDER: milliseconds from SIGTERM to the end of one run.
one() {
  local folder=$1 ini=$tmp/QUILLORY.INI pid start end
  rm -rf "$tmp/data"
  mkdir -p "$tmp/data"
  cp "$tmp/template.ini" "$ini"
  env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/run" "$folder/quillory" --ini "$ini" \
    >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 600); do [ -e "$tmp/data/USER.DAT" ] && break; sleep 0.05; done
  sleep 2.5 # the deferred start-up: the splash stays 1.5 s, then the desktop comes back
  start=${EPOCHREALTIME/./}
  kill -TERM "$pid"
  wait "$pid" || true
  end=${EPOCHREALTIME/./}
  echo $(((end - start) / 1000))
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

make_ini "$tmp/template.ini"
echo "settings file: $(stat -c %s "$tmp/template.ini") bytes"
: >"$tmp/a" && : >"$tmp/b" && : >"$tmp/r"
for i in $(seq "$runs"); do
  ta=$(one "$a")
  echo "$ta" >>"$tmp/a"
  if [ -n "$b" ]; then
    tb=$(one "$b")
    echo "$tb" >>"$tmp/b"
    awk -v x="$ta" -v y="$tb" 'BEGIN { printf "%.4f\n", x / (y > 0 ? y : 1) }' >>"$tmp/r"
  fi
done
ma=$(median <"$tmp/a")
echo "A: median ${ma} ms from SIGTERM to exit ($(awk -v m="$ma" 'BEGIN { printf "%.2f", m / 500 }') of the 500 ms goal)"
if [ -n "$b" ]; then
  mb=$(median <"$tmp/b")
  echo "B: median ${mb} ms ($(awk -v m="$mb" 'BEGIN { printf "%.2f", m / 500 }') of the goal); median ratio A/B $(median <"$tmp/r")"
fi
