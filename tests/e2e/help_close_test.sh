#!/usr/bin/env bash
# An open help window never outlives the main window: F1, then Alt+F4 on the main window, and
# the process is gone within two seconds with status 0; a second start then shows the program
# (a process left behind would take the start and show nothing). The help window is waited for
# as a screen reader meets it: an active frame "Quillory Help" on the accessibility bus, its
# activation heard. Under a real X server and window manager; fails, never skips, when the X
# server or the bus cannot start.
# Usage: help_close_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test help
start_a11y_bus "$tmp"
events=$tmp/events
listen_reader "$events"
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\nsave=1\n[PATHS]\nuser_data=%s/data/\n' "$tmp" >"$ini"

start() {
  start_program "$ini" "$tmp/program.log"
  main=$(wait_window Quillory 20)
  list_ready
}
# help_heard: F1 has opened the help window and a screen reader heard it come up.
help_heard() {
  local mark
  mark=$(events_so_far "$events")
  keys "$main" F1
  atspi wait 'Quillory Help' --role frame --state active --timeout 10 >/dev/null ||
    fail "no active frame 'Quillory Help' after F1"
  hear_after "$events" "$mark" '^window:activate	frame	Quillory Help$'
}

# gone_within SECONDS WHAT: the program has ended, with status 0, within the time.
gone_within() {
  for _ in $(seq $(($1 * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && { cat "$tmp/program.log" >&2; fail "$2: still running after $1 s"; }
  local status=0
  wait "$pid" || status=$?
  [ $status = 0 ] || { cat "$tmp/program.log" >&2; fail "$2: exit status $status"; }
}

start
hear_after "$events" 0 '^listening$'
help_heard
keys "$main" alt+F4
gone_within 2 "F1, then Alt+F4 on the main window"

start # shows its main window: nothing was left running to take the start
atspi gone 'Quillory Help' --timeout 2 || fail "a help window came up with the second start"
help_heard
kill -TERM "$pid"
gone_within 2 "SIGTERM with the help window open"
echo "help window closed with the program; the next start showed it"
