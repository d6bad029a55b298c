#!/usr/bin/env bash
# The "Quick Find:" list as a screen reader meets it, under a real X server with the accessibility
# bus: while Tab walks a topic's text through its parts, the list follows the caret (its selected
# row is the caret's part) and the reader hears no focus event of the list or its rows; Shift+F6
# then gives the list the focus, and the last focus event the reader hears names the caret's
# part, the row shown selected. Fails, never skips, when the X server or the bus cannot start.
# Usage: quick_find_reader_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
begin_x_test quick-find-reader
start_a11y_bus "$tmp"
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=1\n' \
  "$tmp" >"$ini"
listen_reader "$tmp/events"
start_program "$ini"
list_ready
main=$(wait_window Quillory)
topic=Diarrhoea
type_text "$main" Diar
keys "$main" ctrl+i
topic_ready "$topic"
atspi children 'Quick Find:' --role list | cut -f3 >"$tmp/entries"
[ "$(wc -l <"$tmp/entries")" -ge 4 ] || fail "'$topic' has fewer than four \"Quick Find:\" entries"
[ "$(atspi selected 'Quick Find:' --role list)" = "$(sed -n 1p "$tmp/entries")" ] ||
  fail "the first \"Quick Find:\" entry is not the one selected as the topic opens"

# part_at_caret: the "Quick Find:" entry that heads the caret's line, once the caret is on one.
part_at_caret() {
  local line
  for _ in $(seq 50); do
    line=$(atspi caret "$topic" | cut -f2)
    grep -qxF "$line" "$tmp/entries" && { echo "$line"; return; }
    sleep 0.1
  done
  fail "the caret's line '$line' heads no part"
}
# A focus event of the list or of one of its rows.
list_focus="^object:state-changed:focused	(list	Quick Find:|list item	($(paste -sd'|' "$tmp/entries")))\$"

echo "Tab walks the text through its parts; the list follows without a focus event"
mark=$(events_so_far "$tmp/events")
keys "$main" Tab Tab Tab shift+Tab
part=$(part_at_caret)
[ "$part" = "$(sed -n 3p "$tmp/entries")" ] ||
  fail "three Tabs and a Shift+Tab left the caret in '$part', not the third part"
hear_after "$tmp/events" "$mark" "^object:text-caret-moved	label	$topic\$"
for _ in $(seq 50); do
  [ "$(atspi selected 'Quick Find:' --role list)" = "$part" ] && break
  sleep 0.1
done
[ "$(atspi selected 'Quick Find:' --role list)" = "$part" ] ||
  fail "the list shows '$(atspi selected 'Quick Find:' --role list)' selected, the caret is in '$part'"
if tail -n +$((mark + 1)) "$tmp/events" | grep -E "$list_focus" >&2; then
  fail "the reader heard the \"Quick Find:\" list claim the focus while the text had it"
fi

echo "Shift+F6 into the list: the reader ends on the caret's part, the row shown selected"
mark=$(events_so_far "$tmp/events")
keys "$main" shift+F6
hear_after "$tmp/events" "$mark" "^object:state-changed:focused	list item	$part\$"
last=$(tail -n +$((mark + 1)) "$tmp/events" | grep '^object:state-changed:focused' | tail -1)
[ "$last" = "object:state-changed:focused	list item	$part" ] ||
  fail "the last focus event the reader heard was '$last', not the row '$part'"
[ "$(atspi selected 'Quick Find:' --role list)" = "$part" ] ||
  fail "the list shows '$(atspi selected 'Quick Find:' --role list)' selected, the reader heard '$part'"
echo "quick_find_reader: every check passed in $SECONDS s"
