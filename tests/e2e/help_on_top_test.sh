#!/usr/bin/env bash
# Help asked for from a modal dialog (F1 in the About box, the Search dialog's Help button)
# comes up in front and active, and stays in front of the main window once the dialog is
# closed: read from the window manager's stacking list and its active window. Under a real X
# server and window manager; fails, never skips, when the X server cannot start.
# Usage: help_on_top_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test help
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=1\n' \
  "$tmp" >"$ini"
env HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/home" QT_QPA_PLATFORM=xcb \
  "$app/quillory" --ini "$ini" >"$tmp/run.log" 2>&1 &
pid=$!
pids+=($pid)
main=$(wait_window Quillory 20)
# The first list window has the focus once the start-up is over.
for _ in $(seq 100); do
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && break
  sleep 0.1
done

# top_window: the window the window manager stacks highest.
top_window() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n' | tail -1
}
# expect_help_in_front WHEN: the help window is active and stacked above every other window.
expect_help_in_front() {
  local help
  help=$(wait_window 'Quillory Help' 10)
  for _ in $(seq 50); do
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$help" ] && break
    sleep 0.1
  done
  [ "$(xdotool getactivewindow)" = "$help" ] ||
    fail "$1: the active window is '$(xdotool getactivewindow getwindowname)', not the help"
  [ $(($(top_window))) = "$help" ] || fail "$1: the help window is not in front"
}

keys "$main" alt+h a
about=$(wait_window 'About Quillory')
keys "$about" F1
expect_help_in_front "F1 in the About box"
keys "$about" Escape
wait_gone 'About Quillory'
expect_help_in_front "the About box closed"
keys "$(wait_window 'Quillory Help')" Escape alt+F4
wait_gone 'Quillory Help'

keys "$main" F3
search=$(wait_window Search)
keys "$search" alt+h
expect_help_in_front "Help in the Search dialog"
keys "$search" Escape
wait_gone Search
expect_help_in_front "the Search dialog closed"

exit_program $pid "$main" "help"
echo "help came up in front of the About box and the Search dialog, and stayed there"
