#!/usr/bin/env bash
# Help asked for from a modal dialog (F1 in the About box, the Search dialog's Help button)
# comes up in front and active, and stays in front of the main window once the dialog is
# closed; open behind the main window, the Help menu raises it; made an icon, F1 brings it
# back: read from the window manager's stacking list and its active window. Each time, a
# screen reader hears it: on the accessibility bus the window "Quillory Help" is an active frame
# and its activation is announced, F1's page takes the focus, and no list of the help window
# claims the focus before the window shows. Under a real X server and window manager; fails,
# never skips, when the X server or the bus cannot start.
# Usage: help_on_top_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test help
start_a11y_bus "$tmp"
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=1\n' \
  "$tmp" >"$ini"
start_program "$ini"
events=$tmp/events
listen_reader "$events"
main=$(wait_window Quillory 20)
# The first list window has the focus once the start-up is over.
list_ready
hear_after "$events" 0 '^listening$'

# top_window: the window the window manager stacks highest.
top_window() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n' | tail -1
}
# expect_help_in_front WHEN MARK: the help window is active, wholly on the screen and stacked
# above every other window, and a screen reader heard it activated after line MARK of the events.
expect_help_in_front() {
  local help
  atspi wait 'Quillory Help' --role frame --state active --timeout 10 >/dev/null ||
    fail "$1: no active frame 'Quillory Help' on the accessibility bus"
  hear_after "$events" "$2" '^window:activate	frame	Quillory Help$'
  help=$(wait_window 'Quillory Help' 10)
  for _ in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$help" ] && break
    sleep 0.1
  done
  [ "$(xdotool getactivewindow)" = "$help" ] ||
    fail "$1: the active window is '$(xdotool getactivewindow getwindowname)', not the help"
  [ $(($(top_window))) = "$help" ] || fail "$1: the help window is not in front"
  local x y w h
  read -r x y w h <<<"$(window_geometry "$help")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "${x_screen%x*}" ] &&
    [ $((y + h)) -le "${x_screen#*x}" ] ||
    fail "$1: the help window at $x,$y ${w}x$h is not wholly on the $x_screen screen"
}

# The item is picked once the menu shows: an "a" sent sooner would go to the Find box. The
# main window is active already (list_ready): activating it again, the window manager may take
# the focus away for a moment and lose the Alt+H.
pick h 'About Quillory' a
up 'About Quillory'
about=$(wait_window 'About Quillory')
mark=$(events_so_far "$events")
keys "$about" F1
expect_help_in_front "F1 in the About box" "$mark"
hear_after "$events" "$mark" '^object:state-changed:focused	label	Help page$'
# page_is TITLE: the page says which it is in its description, after its name.
page_is() {
  /usr/bin/python3 "$(dirname "$atspi_py")/atspi_query.py" wait-description 'Help page' "^$1\$" 10 ||
    fail "the help page does not say it is '$1'"
}
page_is 'About Quillory'
atspi unnamed >"$tmp/unnamed" || { cat "$tmp/unnamed" >&2; fail "controls without a name"; }
mark=$(events_so_far "$events")
keys "$about" Escape
wait_gone 'About Quillory'
expect_help_in_front "the About box closed" "$mark"
keys "$(wait_window 'Quillory Help')" Escape alt+F4
wait_gone 'Quillory Help'

keys "$main" F3
search=$(wait_window Search)
mark=$(events_so_far "$events")
keys "$search" alt+h
expect_help_in_front "Help in the Search dialog" "$mark"
mark=$(events_so_far "$events")
keys "$search" Escape
wait_gone Search
expect_help_in_front "the Search dialog closed" "$mark"

# Already open behind the main window, the help window is raised by the Help menu and heard
# again.
xdotool windowactivate --sync "$main"
list_ready
mark=$(events_so_far "$events")
pick h 'How to use Help' h
expect_help_in_front "Help > How to use Help with the help open" "$mark"
hear_after "$events" "$mark" '^object:state-changed:focused	label	Help page$'
page_is 'How to use Help'
# Made an icon, it comes back with F1 and is heard again.
xdotool windowminimize --sync "$(wait_window 'Quillory Help')"
xdotool windowactivate --sync "$main"
list_ready
mark=$(events_so_far "$events")
press F1
expect_help_in_front "F1 with the help minimised" "$mark"
# The help window's index picks its first entry as it is made: that entry must not have been
# announced as focused while the window was not even shown.
! grep -q '^object:state-changed:focused	list item	About Quillory$' "$events" ||
  fail "a list of the help window claimed the focus before the window showed"

exit_program $pid "$main" "help"
echo "help came up in front of the About box and the Search dialog, stayed there, and was heard each time"
