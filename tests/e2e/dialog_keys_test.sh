#!/usr/bin/env bash
# Dialogs by keyboard alone under a real X server, a window manager and the accessibility bus:
# Preferences opened by its menu letters takes the focus on its default button, Tab walks
# every control in reading order and comes back, Shift+Tab walks back, its colour chooser
# comes up active over it and Escape gives the focus back, Escape closes it; the
# help window's page, which opens on a link, is left again with Shift+Tab. Each step waits for
# the focused control by the name a screen reader hears. Fails, never skips, when the X server,
# the bus or the program cannot start.
# Usage: dialog_keys_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test dialog_keys
start_a11y_bus "$tmp"
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\n' "$tmp" >"$ini"
start_program "$ini" "$tmp/program.log"
main=$(wait_window Quillory 30)
list_ready

# focus_on NAME WHAT: the focused control is NAME.
focus_on() {
  atspi wait "$1" --state focused --timeout 10 >/dev/null || {
    atspi focused >&2 || true
    fail "$2: the focus is not on '$1'"
  }
}
# walk KEY NAME...: after each KEY the focus is on the next NAME.
walk() {
  local key=$1; shift
  for name in "$@"; do
    press "$key"
    focus_on "$name" "$key"
  done
}

echo "Preferences: Tab round its controls and back, Shift+Tab, Escape"
activate "$main"
pick v 'Preferences...' r
up Preferences
focus_on OK "Preferences opens on its default button"
walk Tab Cancel 'Highlight Color' 'Search Color' 'Save Desktop upon program exit' \
  'Display picture backgrounds' 'Remember recent topics' "Use the desktop's colours" OK
walk shift+Tab "Use the desktop's colours" 'Remember recent topics'
echo "the colour chooser over Preferences takes the keys, and Escape gives them back"
press alt+h
up 'Select Color'
press Escape
down 'Select Color'
focus_on 'Remember recent topics' "back from the colour chooser, where it was"
press Escape
down Preferences
[ -z "$(setting "$ini" OPTIONS picture)" ] || fail "Escape stored the Preferences"
list_ready

echo "Help: from the contents back into the page and out of it with Shift+Tab"
activate "$main"
pick h 'Contents*' c
atspi wait 'Quillory Help' --role frame --state active --timeout 10 >/dev/null ||
  fail "Help > Contents opened no active help window"
focus_on 'Help topics' "the help window opens on its contents"
walk shift+Tab Contents Contents 'Help page'
# The page steps back through its links, the first at the very start of the page, and the
# press after the first link leaves it.
links=$(grep -o '<a ' "$(dirname "$0")/../../resources/help/index.html" | wc -l)
[ "$links" -gt 0 ] || fail "the contents page has no links"
xdotool key --clearmodifiers --delay 60 $(printf 'shift+Tab %.0s' $(seq $((links + 1))))
focus_on 'Help topics' "Shift+Tab past the page's $links links"

exit_program "$pid" "$main" "after the dialogs" "$tmp/program.log"
echo "dialog keys journey: ok"
