#!/usr/bin/env bash
# The main window keeps its size: under a real X server with a window manager, the program is
# started and closed five times (the close box through the window manager, and once SIGTERM as
# at a logout); each time MAINWIN must hold the same four edges it started from and the program
# must end with status 0. Each run is closed once the accessibility bus shows the start-up over.
# Fails, never skips, when the X server or the bus cannot start.
# Usage: main_window_geometry_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test geometry
start_a11y_bus "$tmp"
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=100\nbottom=600\nleft=120\nright=820\nshow=5\n' \
  "$tmp" >"$ini"
edges() { grep -E '^(top|bottom|left|right|show)=' "$ini" | sort | tr '\n' ' '; }
expected=$(edges)

for run in 1 2 3 4 5; do
  start_program "$ini" "$tmp/run$run.log"
  wid=$(wait_window Quillory 20)
  list_ready # the start-up is over: the splash has gone and the first list has the focus
  if [ $run = 3 ]; then
    kill -TERM $pid
  else
    xdotool windowactivate --sync "$wid" key alt+F4
  fi
  for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then fail "run $run: the program did not end"; fi
  status=0
  wait $pid || status=$?
  [ $status = 0 ] || { cat "$tmp/run$run.log" >&2; fail "run $run: exit status $status"; }
  got=$(edges)
  [ "$got" = "$expected" ] || fail "run $run: MAINWIN moved from '$expected' to '$got'"
done
echo "MAINWIN stayed '$expected' over five runs"
