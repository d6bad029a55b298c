#!/usr/bin/env bash
# The Search command under a real X server and window manager, driven only by xdotool keys:
# F3 opens "Search"; a query of two characters is refused with a message and the dialog stays;
# a word the book lacks gives "No entries found for: " in a box of its own and no dialog stays
# open; a word it has closes both dialogs; Escape in the Search dialog closes it; at the exit
# the settings file holds the history newest first and the query field's last text. Fails,
# never skips, when the X server cannot start.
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
  x_cleanup
  rm -rf "$tmp"
}
trap cleanup EXIT
start_x_session "$tmp"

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
main=$(wait_window Quillory 30)
sleep 1

windows_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }

echo "two characters are refused and the dialog stays"
keys "$main" F3
search=$(wait_window Search)
type_text "$search" "fe"
keys "$search" Return
for _ in $(seq 50); do [ "$(windows_named Quillory)" -ge 2 ] && break; sleep 0.1; done
[ "$(windows_named Quillory)" -ge 2 ] || fail "no message for a two-character query"
xdotool key --clearmodifiers Return # the message's OK
sleep 0.5
[ "$(windows_named Search)" = 1 ] || fail "the Search dialog closed on a refused query"

echo "a word the book lacks: the message, then no dialog"
keys "$search" ctrl+a
type_text "$search" "zzqqxx"
keys "$search" Return
wait_gone Search
for _ in $(seq 50); do [ "$(windows_named Quillory)" -ge 2 ] && break; sleep 0.1; done
[ "$(windows_named Quillory)" -ge 2 ] || fail "no 'No entries found' message"
xdotool key --clearmodifiers Return
sleep 0.5
[ "$(windows_named Quillory)" = 1 ] || fail "the message did not close"

echo "a word the book has: both dialogs close, the result list opens inside the main window"
keys "$main" F3
search=$(wait_window Search)
type_text "$search" "fever"
keys "$search" Return
wait_gone Search
wait_gone Searching
[ "$(windows_named Quillory)" = 1 ] || fail "a message came for a word the book has"

echo "Escape closes the Search dialog and keeps what was typed"
keys "$main" F3
search=$(wait_window Search)
keys "$search" ctrl+a
type_text "$search" "half typed"
keys "$search" Escape
wait_gone Search

keys "$main" alt+F4
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end"
status=0
wait "$program_pid" || status=$?
program_pid=
[ $status = 0 ] || { cat "$tmp/program.log" >&2; fail "exit status $status"; }

[ "$(setting "$ini" 'Simple search' 'Search 1 entries')" = 2 ] || fail "history count"
[ "$(setting "$ini" 'Simple search' 'Search 1.0')" = fever ] || fail "newest entry"
[ "$(setting "$ini" 'Simple search' 'Search 1.1')" = zzqqxx ] || fail "older entry"
[ "$(setting "$ini" 'Simple search' 'Edit 1')" = "half typed" ] || fail "the query field's text"
echo "search journey: ok"
