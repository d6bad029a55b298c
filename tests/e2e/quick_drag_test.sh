#!/usr/bin/env bash
# A quick drag selects from where the button went down: under a real X server (which merges
# the motion events of a fast drag into few), the Foreword is opened, the mouse is pressed on
# the first letter of its title and moved to the right of it in one motion, and the selection
# is highlighted with Edit > Highlighter. The highlight stored in USER.DAT must be the whole
# title. Each step waits on what the accessibility bus shows. Fails, never skips, when the X
# server or the bus cannot start.
# Usage: quick_drag_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test drag
start_a11y_bus "$tmp"
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=3\n' \
  "$tmp" >"$ini"
env HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/home" QT_QPA_PLATFORM=xcb \
  "$app/quillory" --ini "$ini" >"$tmp/run.log" 2>&1 &
pid=$!
pids+=($pid)
wid=$(wait_window Quillory 20)
list_ready
# The new list has the focus in its Find box: typing selects the Foreword (Enter would go on to
# the next match), and Ctrl+I opens it.
xdotool type --delay 30 "Foreword"
/usr/bin/python3 "$(dirname "$0")/atspi_query.py" wait-selected Foreword 10 ||
  fail "typing did not select the Foreword"
press ctrl+i
topic_ready Foreword

# The Foreword's window opens one step right of and below the list, at the area's top left; its
# title line starts at about (37, 142). (The text's character extents on the accessibility bus
# give the whole view for every character, so they cannot place the letters yet.)
# One motion from the press to the release point: the press alone decides where it starts.
# A slow machine may still be placing the window: the drag is tried again (highlighting the
# same characters twice changes nothing).
exported=
for attempt in 1 2 3 4 5; do
  xdotool mousemove 37 142 mousedown 1
  sleep 0.2
  xdotool mousemove 400 142
  sleep 0.2
  xdotool mouseup 1
  pick e Highlighter h
  # The highlight reaches USER.DAT when the command is done: it is read until it shows.
  for _ in $(seq 20); do
    exported=$("$app/qvrdat" export "$tmp/data/USER.DAT" --format json --book "$app") ||
      fail "qvrdat export failed"
    echo "$exported" | grep -q '"record":7,"title":"Foreword"' && { echo "drag $attempt"; break 2; }
    sleep 0.1
  done
  press Escape
done
echo "$exported" | grep -q '"record":7,"title":"Foreword"' ||
  { echo "$exported" >&2; fail "no highlight on the Foreword"; }
echo "$exported" | grep -q '"first":0,"last":7,"text":"Foreword"' ||
  { echo "$exported" >&2; fail "the highlight is not the whole title"; }

exit_program $pid "$wid" "quick drag" "$tmp/run.log"
echo "a quick drag highlighted the whole title: $(echo "$exported" | grep -o '"text":"[^"]*"')"
