#!/usr/bin/env bash
# A book file cut short under the running program, in a real X server: the program, started on
# its own copy of the book, searches after the topic text file was truncated. It must not die:
# one message box captioned "Quillory" comes up, OK closes it, the program closes the normal way
# (exit status 0, the settings written) and USER.DAT is the same as before. The windows are
# found by accessible name and state on the accessibility bus, and the messages are counted as
# a screen reader hears them come up. Fails, never skips, when the X server or the bus cannot
# start.
# Usage: book_change_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
begin_x_test bookchange
start_a11y_bus "$tmp"

# The program and a copy of the book (never links: the test truncates these files).
prog=$tmp/prog
mkdir -p "$prog"
cp "$app/quillory" "$app/libqxdrvlst.so" "$app"/*.MED "$app"/*.MDX "$prog/"
[ -f "$app/TIPS.TXT" ] && cp "$app/TIPS.TXT" "$prog/"
home=$tmp/home
mkdir -p "$home/run"
chmod 700 "$home/run"
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\nsave=1\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=1\n' \
  "$tmp" >"$ini"
env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb \
  "$prog/quillory" --ini "$ini" >>"$tmp/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
events=$tmp/events
listen_reader "$events"
list_ready
hear_after "$events" 0 '^listening$'
for _ in $(seq 100); do [ -s "$tmp/data/USER.DAT" ] && break; sleep 0.1; done
[ -s "$tmp/data/USER.DAT" ] || fail "USER.DAT was not made"
cp "$tmp/data/USER.DAT" "$tmp/USER.DAT.before"

echo "the topic text file is cut short, then the book is searched"
truncate -s 0 "$prog/KBXLarge.MED"
press F3 # the Find box of the list has the focus
up Search
press ctrl+a
xdotool type --delay 30 fever
press Return
down Search
if ! atspi wait Quillory --role alert --state active --timeout 20 >/dev/null; then
  kill -0 "$program_pid" 2>/dev/null || { cat "$tmp/program.log" >&2; fail "the program died"; }
  fail "no message about the changed book"
fi
hear_after "$events" 0 '^window:activate	alert	Quillory$'
press Return # the message's OK

# A second message, at once or after the first, keeps the program from closing and is heard.
for _ in $(seq 150); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not close after the message"
messages=$(grep -c '^window:activate	alert	Quillory$' "$events" || true)
[ "$messages" = 1 ] || { cat "$events" >&2; fail "$messages messages came up"; }
status=0
wait "$program_pid" || status=$?
program_pid=
[ $status = 0 ] || { cat "$tmp/program.log" >&2; fail "exit status $status"; }
cmp -s "$tmp/data/USER.DAT" "$tmp/USER.DAT.before" || fail "USER.DAT changed"
[ -n "$(setting "$ini" DESKTOP count)" ] || fail "the closing did not save the desktop"
echo "book change journey: ok"
