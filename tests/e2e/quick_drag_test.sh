#!/usr/bin/env bash
# A quick drag selects from where the button went down: under a real X server (which merges
# the motion events of a fast drag into few), the Foreword is opened, the mouse is pressed on
# the first letter of its title and moved onto its last letter in one motion, and the selection
# is highlighted with Edit > Highlighter. The places are the title's letters as the text's
# character extents on the accessibility bus give them, whatever the window's place and the
# font; the selection is read back on the bus, and the highlight stored in USER.DAT must be the
# whole title. Each step waits on what the bus shows. Fails, never skips, when the X server or
# the bus cannot start.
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
start_program "$ini"
wid=$(wait_window Quillory 20)
list_ready
# The new list has the focus in its Find box: typing selects the Foreword (Enter would go on to
# the next match), and Ctrl+I opens it.
xdotool type --delay 30 "Foreword"
/usr/bin/python3 "$(dirname "$0")/atspi_query.py" wait-selected Foreword 10 ||
  fail "typing did not select the Foreword"
press ctrl+i
topic_ready Foreword
[ "$(atspi text Foreword | head -1)" = Foreword ] || fail "the Foreword's text does not open with its title"

# left_of OFFSET, right_of OFFSET: a point on the screen inside the character at OFFSET of the
# text, a quarter of its width from its left or right edge, at half its height.
left_of() { atspi chars Foreword "$1" | awk '{ print int($1 + $3 / 4), int($2 + $4 / 2) }'; }
right_of() { atspi chars Foreword "$1" | awk '{ print int($1 + $3 * 3 / 4), int($2 + $4 / 2) }'; }

# One motion from the press to the release point, in one stream of X events that the program
# reads in order: the press alone decides where the selection starts. A window still being
# placed moves the letters: the drag is tried again from places read anew (highlighting the
# same characters twice changes nothing).
selected=
for attempt in 1 2 3; do
  read -r x y <<<"$(left_of 0)"
  read -r to_x to_y <<<"$(right_of 7)"
  xdotool mousemove "$x" "$y" mousedown 1 mousemove "$to_x" "$to_y" mouseup 1
  if atspi selected-text Foreword 0 8 --timeout 5; then
    selected=yes
    echo "drag $attempt from ($x, $y) to ($to_x, $to_y)"
    break
  fi
done
[ -n "$selected" ] || fail "the quick drag did not select the whole title"

pick e Highlighter h
# The highlight reaches USER.DAT when the command is done: it is read until it shows.
exported=
for _ in $(seq 50); do
  exported=$("$app/qvrdat" export "$tmp/data/USER.DAT" --format json --book "$app") ||
    fail "qvrdat export failed"
  echo "$exported" | grep -q '"record":7,"title":"Foreword"' && break
  sleep 0.1
done
echo "$exported" | grep -q '"record":7,"title":"Foreword"' ||
  { echo "$exported" >&2; fail "no highlight on the Foreword"; }
echo "$exported" | grep -q '"first":0,"last":7,"text":"Foreword"' ||
  { echo "$exported" >&2; fail "the highlight is not the whole title"; }

exit_program $pid "$wid" "quick drag" "$tmp/run.log"
echo "a quick drag highlighted the whole title: $(echo "$exported" | grep -o '"text":"[^"]*"')"
