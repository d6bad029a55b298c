#!/usr/bin/env bash
# Finding under a real X server, a window manager and the accessibility bus, driven only by
# xdotool keys and read only through the bus by accessible name: typing "throat" into the new
# list's Find box selects "Sore throat" (a word inside its title); Ctrl+I opens it, Ctrl+F opens
# the find bar, typing a word there counts its matches, Enter goes to the second; a search for
# "throta" offers "throat" and Yes opens its result list. Fails, never
# skips, when the X server, the bus or the program cannot start. Debian's own python reads the
# bus (its pyatspi is a Debian package).
# Usage: finding_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
begin_x_test finding
# The selected row of a list and a label's description, which atspi.py does not read.
query() { /usr/bin/python3 "$here/atspi_query.py" "$@"; }

start_a11y_bus "$tmp"

ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=1\n' \
  "$tmp" >"$ini"
env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" XDG_DATA_HOME="$tmp/home/data" \
  QT_QPA_PLATFORM=xcb \
  "$app/quillory" --ini "$ini" >"$tmp/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
main=$(wait_window Quillory 30)

echo "the Find box selects as it is typed into, a word inside a title too"
query wait-focused "Find in List" 30 || { query dump; fail "the new list's Find box has no focus"; }
type_text "$main" throat
query wait-selected "Sore throat" 10 || fail "typing throat did not select Sore throat"

echo "the find bar counts the matches of the topic and Enter goes to the next"
keys "$main" ctrl+i
query wait-window "Sore throat" 10 || fail "Ctrl+I did not open Sore throat"
keys "$main" ctrl+f
query wait-focused "Find in topic" 10 || fail "Ctrl+F did not open the find bar"
type_text "$main" throat
query wait-description Matches '1 of [0-9]+' 10 || fail "no count of the matches"
keys "$main" Return
query wait-description Matches '2 of [0-9]+' 10 || fail "Enter did not go to the second match"
type_text "$main" zq
query wait-description Matches 'No matches' 10 || fail "no 'No matches'"
keys "$main" Escape

echo "a search that finds nothing offers a near word, and Yes searches for it"
keys "$main" F3
up Search
xdotool type --delay 30 throta
press Return
down Search
up Quillory alert # the message offering the near word
xdotool key --clearmodifiers alt+y # the message's Yes
query wait-window "Search Result *" 20 || fail "Yes did not search for the word offered"

keys "$main" alt+F4
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && { cat "$tmp/program.log" >&2; fail "the program did not end"; }
status=0
wait "$program_pid" || status=$?
[ $status = 0 ] || { cat "$tmp/program.log" >&2; fail "exit status $status"; }
echo "finding journey: ok"
