#!/usr/bin/env bash
# The Search command under a real X server and window manager, driven only by xdotool keys:
# F3 opens "Search"; a query of two characters is refused with a message and the dialog stays;
# a word the book lacks gives "No entries found for: " in a box of its own and no dialog stays
# open; a word it has closes both dialogs; Escape in the Search dialog closes it; at the exit
# the settings file holds the history newest first and the query field's last text. Dialogs
# and messages are found by accessible name and waited on by their state, and the messages are
# counted as a screen reader hears them come up. Fails, never skips,
# when the X server or the accessibility bus cannot start.
# Usage: search_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillory-search.XXXXXXXX")
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null || true
  [ -n "${listener:-}" ] && kill "$listener" 2>/dev/null || true
  x_cleanup
  rm -rf "$tmp"
}
trap cleanup EXIT
start_x_session "$tmp"
start_a11y_bus "$tmp"

home=$tmp/home
mkdir -p "$home/run" "$tmp/data"
chmod 700 "$home/run"
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=1\n' \
  "$tmp" >"$ini"
env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb \
  "$app/quillory" --ini "$ini" >>"$tmp/program.log" 2>&1 &
program_pid=$!
events=$tmp/events
/usr/bin/python3 "$atspi_py" listen "$events" &
listener=$!
main=$(wait_window Quillory 30)
list_ready
hear_after "$events" 0 '^listening$'
# The Search dialog from F3, with TEXT typed into its query field in place of what it shows.
search_for() {
  keys "$main" F3
  up Search
  press ctrl+a
  xdotool type --delay 30 "$1"
}

echo "two characters are refused and the dialog stays"
search_for fe
press Return
up Quillory alert
press Return # the message's OK
down Quillory alert
up Search # the dialog stayed, and has the focus back

echo "a word the book lacks: the message, then no dialog"
press ctrl+a
xdotool type --delay 30 zzqqxx
press Return
down Search
up Quillory alert
atspi wait 'No entries found for: *' --role label --timeout 5 >/dev/null ||
  fail "the message does not say 'No entries found for: '"
press Return
down Quillory alert

echo "a word the book has: both dialogs close, the result list opens inside the main window"
search_for fever
press Return
down Search
atspi wait 'Search Result*' --role frame --state focused --timeout 30 >/dev/null ||
  { x_focus_report; fail "no result list for fever"; }
atspi gone Searching --timeout 10 || fail "the search's progress window stayed"

echo "Escape closes the Search dialog and keeps what was typed"
search_for "half typed"
press Escape
down Search

keys "$main" alt+F4
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end"
status=0
wait "$program_pid" || status=$?
program_pid=
[ $status = 0 ] || { cat "$tmp/program.log" >&2; fail "exit status $status"; }
# The two words refused or missing each brought one message; fever, none (a message that came
# late for it would be heard here too).
messages=$(grep -c '^window:activate	alert	Quillory$' "$events" || true)
[ "$messages" = 2 ] || { cat "$events" >&2; fail "$messages messages for two that were due"; }

[ "$(setting "$ini" 'Simple search' 'Search 1 entries')" = 2 ] || fail "history count"
[ "$(setting "$ini" 'Simple search' 'Search 1.0')" = fever ] || fail "newest entry"
[ "$(setting "$ini" 'Simple search' 'Search 1.1')" = zzqqxx ] || fail "older entry"
[ "$(setting "$ini" 'Simple search' 'Edit 1')" = "half typed" ] || fail "the query field's text"
echo "search journey: ok"
