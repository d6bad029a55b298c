#!/usr/bin/env bash
# A quick drag selects from where the button went down: under a real X server (which merges
# the motion events of a fast drag into few), the Foreword is opened, the mouse is pressed on
# the first letter of its title and moved to the right of it in one motion, and the selection
# is highlighted with Edit > Highlighter. The highlight stored in USER.DAT must be the whole
# title. Fails, never skips, when the X server cannot start.
# Usage: quick_drag_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test drag
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=3\n' \
  "$tmp" >"$ini"
env HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/home" QT_QPA_PLATFORM=xcb \
  "$app/quillory" --ini "$ini" >"$tmp/run.log" 2>&1 &
pid=$!
pids+=($pid)
wid=$(wait_window Quillory 20)
sleep 3 # the splash's time, and the first list window
xdotool windowactivate --sync "$wid"
# The new list has the focus in its Find box: typing selects the Foreword (Enter would go on to
# the next match), and Ctrl+I opens it.
xdotool type --delay 30 "Foreword"
sleep 0.5
xdotool key ctrl+i
sleep 2

# The Foreword's window opens one step right of and below the list, at the area's top left; its
# title line starts at about (37, 142).
# One motion from the press to the release point: the press alone decides where it starts.
# A slow machine may not show the window yet: the drag is tried again (highlighting the same
# characters twice changes nothing).
exported=
for attempt in 1 2 3 4 5; do
  xdotool mousemove 37 142 mousedown 1
  sleep 0.2
  xdotool mousemove 400 142
  sleep 0.2
  xdotool mouseup 1
  sleep 0.3
  xdotool key alt+e
  sleep 0.3
  xdotool key h
  sleep 1
  exported=$("$app/qvrdat" export "$tmp/data/USER.DAT" --format json --book "$app") ||
    fail "qvrdat export failed"
  echo "$exported" | grep -q '"record":7,"title":"Foreword"' && break
  xdotool key Escape
done
echo "$exported" | grep -q '"record":7,"title":"Foreword"' ||
  { echo "$exported" >&2; fail "no highlight on the Foreword"; }
echo "$exported" | grep -q '"first":0,"last":7,"text":"Foreword"' ||
  { echo "$exported" >&2; fail "the highlight is not the whole title"; }

xdotool windowactivate --sync "$wid" key alt+F4
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then fail "the program did not end"; fi
status=0
wait $pid || status=$?
[ $status = 0 ] || { cat "$tmp/run.log" >&2; fail "exit status $status"; }
echo "a quick drag highlighted the whole title: $(echo "$exported" | grep -o '"text":"[^"]*"')"
