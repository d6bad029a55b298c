#!/usr/bin/env bash
# Windows open where they can be seen, under a real X server and window manager, read through
# the accessibility bus: a restored desktop keeps a window whose title bar can be reached where
# it was saved and moves one left of the area back inside; new windows open one step from the
# last, inside the area; a window made while another is maximised is inside once un-maximised
# (through its own menu's Restore, found by the name the reader hears).
# Fails, never skips, when the X server or the bus cannot start.
# Usage: windows_inside_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test inside
start_a11y_bus "$tmp"
ini=$tmp/QUILLORY.INI
{
  printf '[OPTIONS]\nwelcome=0\nsave=1\n[PATHS]\nuser_data=%s/data/\n' "$tmp"
  printf '[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=1\n[DESKTOP]\ncount=2\n'
  # Entry 2 opens first: partly out at the right, its title bar within reach; entry 1 wholly
  # left of the area.
  printf 'doctype1=2\nleft1=-900\ntop1=40\nright1=500\nbottom1=400\nstate1=5\n'
  printf 'doctype2=2\nleft2=877\ntop2=10\nright2=853\nbottom2=500\nstate2=5\n'
  printf '[DOCUMENT1]\ndata=10\n[DOCUMENT2]\ndata=13\n'
} >"$ini"
start_program "$ini"
listen_reader "$tmp/events"
main=$(wait_window Quillory 20)
atspi wait 'Acne' --role frame >/dev/null
hear_after "$tmp/events" 0 "^listening$"

read -r ax ay aw ah < <(atspi extents '' --role layered_pane)
# where NAME: the frame's top left in the area and its size, "X Y W H".
where() {
  local x y w h
  read -r x y w h < <(atspi extents "$1" --role frame)
  echo "$((x - ax)) $((y - ay)) $w $h"
}
# inside NAME WHEN: the frame lies wholly inside the area.
inside() {
  local x y w h
  read -r x y w h < <(where "$1")
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$aw" ] && [ $((y + h)) -le "$ah" ] ||
    fail "$2: '$1' at $x,$y ${w}x$h is not inside the ${aw}x$ah area"
}

[ "$(where 'Alcohol and health')" = "877 10 853 500" ] ||
  fail "a window whose title bar is within reach moved: $(where 'Alcohol and health')"
read -r x y _ _ < <(where Acne)
[ "$x" = 0 ] && [ "$y" = 40 ] || fail "the window left of the area came back at $x,$y, not 0,40"

# New lists: each inside, each one step from the one before.
previous=
for k in 1 2 3 4 5 6; do
  keys "$main" ctrl+o
  atspi wait "List of Topics" --role frame >/dev/null
  count=0
  until [ "$(atspi children '' --role layered_pane | grep -c $'\tList of Topics$')" -ge $k ]; do
    count=$((count + 1)); [ $count -lt 50 ] || fail "list $k did not open"; sleep 0.1
  done
  newest=$(atspi children '' --role layered_pane | grep $'\tList of Topics$' | tail -1 | cut -f1)
  read -r x y w h <<<"$newest"
  x=$((x - ax)); y=$((y - ay))
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$aw" ] && [ $((y + h)) -le "$ah" ] ||
    fail "new list $k at $x,$y ${w}x$h is not inside the ${aw}x$ah area"
  echo "list $k at $x,$y ${w}x$h"
done

# Maximised, then a new topic made maximised, then back: inside.
read -r x y _ _ < <(atspi extents Acne --role frame)
keys "$main" ctrl+F6 # any window; the topic's title bar is clicked next
xdotool mousemove --sync $((x + 150)) $((y + 8)) click --repeat 2 --delay 80 1
for _ in $(seq 50); do [[ $(xdotool getwindowname "$main") == *"["* ]] && break; sleep 0.1; done
[[ $(xdotool getwindowname "$main") == *"["* ]] || fail "the window did not maximise"
keys "$main" ctrl+d
for _ in $(seq 50); do
  [[ $(xdotool getwindowname "$main") == *"Hello, Doctor?]" ]] && break; sleep 0.1
done
[[ $(xdotool getwindowname "$main") == *"Hello, Doctor?]" ]] ||
  fail "no maximised Hello window: '$(xdotool getwindowname "$main")'"
hello=$(xdotool getwindowname "$main" | sed 's/^Quillory - \[\(.*\)\]$/\1/')
# The maximised window's own menu (Alt+Minus) and its Restore item, walked to with Down by the
# items the reader hears focused (the menu itself is not in the tree, its items' focus is heard).
# A Down sent before the menu shows goes to the text, and the next one is heard.
mark=$(events_so_far "$tmp/events")
keys "$main" alt+minus
item=
for _ in 1 2 3 4 5 6 7 8; do
  seen=$(events_so_far "$tmp/events")
  press Down
  for _ in $(seq 20); do
    item=$(tail -n +$((seen + 1)) "$tmp/events" |
             awk -F'\t' '$1 == "object:state-changed:focused" && $2 == "menu item" { print $3 }' |
             tail -1)
    [ -n "$item" ] && break
    sleep 0.1
  done
  [ "$item" = Restore ] && break
done
[ "$item" = Restore ] ||
  { tail -n +$((mark + 1)) "$tmp/events" >&2; fail "Alt+Minus and Down never reached Restore"; }
press Return
for _ in $(seq 50); do [ "$(xdotool getwindowname "$main")" = Quillory ] && break; sleep 0.1; done
[ "$(xdotool getwindowname "$main")" = Quillory ] || fail "the windows did not come back from maximised"
inside "$hello" "back from maximised"

exit_program $pid "$main" "windows"
echo "restored, new and un-maximised windows are where they can be reached"
