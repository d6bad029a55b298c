#!/usr/bin/env bash
# What a screen reader gets, under a real X server with the accessibility bus: the program on a
# synthetic book of 20,000 topics, read through AT-SPI (atspi.py). The list's row count and a
# sample of its rows' names against the book's files; a focus event naming the row after Down;
# the text of a topic window against the book's record (reading.py); Tab in a topic opened from
# a search moving the caret onto a hit's line; the names of the section buttons; the events of a
# list selection, of a new topic in the preview, of a topic window's text as it loads and of a
# text selection, with what they carry.
# Fails, never skips, when the X server or the bus cannot start.
# Usage: reader_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
begin_x_test reader
start_a11y_bus "$tmp"
book=$tmp/book
"$app/qvrbook" synth "$book" --topics 20000 >/dev/null || fail "qvrbook synth failed"
ini=$tmp/QUILLORY.INI
printf '[OPTIONS]\nwelcome=0\n[PATHS]\nuser_data=%s/data/\nprogram_data=%s/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=1\n' \
  "$tmp" "$book" >"$ini"
start_program "$ini"
listen_reader "$tmp/events"

# heard PATTERN [SECONDS]: waits for a focus event line matching the extended regex.
heard() {
  local end=$((SECONDS + ${2:-10}))
  until grep -qE "$1" "$tmp/events" 2>/dev/null; do
    [ $SECONDS -lt $end ] || { cat "$tmp/events" >&2; fail "the reader never heard /$1/"; }
    sleep 0.1
  done
}
# f6_cycle HOME PANE...: F6 moves the focus each time ("ROLE<TAB>NAME" of the focused widget),
# reaches every PANE and comes back to HOME within eight presses: no pane keeps the focus.
f6_cycle() {
  local home=$1 now next pane cycle=()
  shift
  now=$(atspi focused)
  for _ in 1 2 3 4 5 6 7 8; do
    keys "$main" F6
    for _ in $(seq 20); do
      next=$(atspi focused)
      [ "$next" != "$now" ] && break
      sleep 0.1
    done
    [ "$next" != "$now" ] || fail "F6 left the focus on '$now' (seen: ${cycle[*]})"
    now=$next
    cycle+=("$now")
    [ "$now" = "$home" ] && break
  done
  [ "$now" = "$home" ] || fail "F6 never came back to '$home' (seen: ${cycle[*]})"
  for pane in "$@"; do
    printf '%s\n' "${cycle[@]}" | grep -qxF "$pane" || fail "F6 never reached '$pane' (seen: ${cycle[*]})"
  done
}
# title N: the title of the Nth row of the topic list (from 0), as a row reads: the listable
# entries of the chapter tree, the front matter and the topics (level 0), not their sections.
titles_of() {
  "$app/qvrbook" dump "$book/ChptTree.MED" |
    awk '$NF == "listable" && $(NF - 1) != "not" && ($9 == 0 || $13 == 0) { print $7 }' \
    >"$tmp/listed"
  "$app/qvrbook" dump "$book/CHTITLE.MED" |
    awk '/^record / { if (n) print n "\t" t; n = $2; t = ""; next }
         { sub(/^    /, ""); t = t $0 } END { print n "\t" t }' >"$tmp/titles"
}
title() {
  local record
  record=$(sed -n "$(($1 + 1))p" "$tmp/listed")
  awk -F'\t' -v r="$record" '$1 == r { gsub(/ +/, " ", $2); sub(/ $/, "", $2); print $2; exit }' \
    "$tmp/titles"
}
# heard_text EVENT NAME FILE: waits for a text change EVENT ("insert") of the text object NAME
# at offset 0 whose text is the content of FILE.
heard_text() {
  local line
  line=$(/usr/bin/python3 -c 'import json, sys
text = open(sys.argv[3], encoding="utf-8").read()
print("object:text-changed:%s\tlabel\t%s\t0 %d\t%s" % (sys.argv[1], sys.argv[2], len(text),
                                                      json.dumps(text)))' "$@")
  local end=$((SECONDS + 10))
  until grep -qxF "$line" "$tmp/events" 2>/dev/null; do
    [ $SECONDS -lt $end ] || {
      grep -F "text-changed:$1	label	$2	" "$tmp/events" >&2
      fail "the reader never heard the $2 text change to $(head -c 80 "$3")"
    }
    sleep 0.1
  done
}
# record_reading R [FILE]: what the reader should hear for record R of the book file FILE (the
# topic texts, KBXLarge.MED, unless told).
record_reading() {
  { "$app/qvrbook" dump "$book/${2:-KBXLarge.MED}" || true; } |
    awk -v r="^record $1 " '$0 ~ r { on = 1; next } /^record / { if (on) exit } on' |
    /usr/bin/python3 "$here/reading.py"
}

echo "the list: its whole row count and its rows' names"
heard listening
atspi wait 'List of Topics' --role list --timeout 30
titles_of
count=$(wc -l <"$tmp/listed")
last=$((count - 1))
atspi rows 'List of Topics' 0 1 9000 "$last" >"$tmp/rows"
[ "$(sed -n 1p "$tmp/rows")" = "$count" ] ||
  fail "the list has $(sed -n 1p "$tmp/rows") rows for the reader, the book lists $count"
[ "$count" -gt 20000 ] || fail "the synthetic book lists only $count topics"
i=2
for row in 0 1 9000 "$last"; do
  [ "$(sed -n ${i}p "$tmp/rows")" = "$(title "$row")" ] ||
    fail "row $row reads '$(sed -n ${i}p "$tmp/rows")', the book's title is '$(title "$row")'"
  i=$((i + 1))
done

echo "into the list and Down: the reader hears each row"
main=$(wait_window Quillory)
keys "$main" Tab
heard "focused	list item	$(title 0)\$"
keys "$main" Down
heard "focused	list item	$(title 1)\$"
# The list's selection event names the new row (the bridge passes a cell's selection event as its
# "selected" state; it drops the list's selection-within and active-descendant events).
heard "state-changed:selected	list item	$(title 1)\$"
# The preview shows the row's short text, which reaches the reader as inserted text (the bridge
# turns a text update into the old text deleted and the new one inserted).
record_reading "$(sed -n 2p "$tmp/listed")" KBXSmall.MED >"$tmp/preview.txt"
[ -s "$tmp/preview.txt" ] || fail "row 1 has no short text to preview"
heard_text insert Preview "$tmp/preview.txt"

echo "F6 steps through the list window's panes and back to the list"
f6_cycle 'list	List of Topics' 'text	Find in List' 'label	Preview' 'push button	Topic Information'

echo "a topic window reads the book's text"
keys "$main" ctrl+i
topic=$(title 1)
atspi wait "$topic" --role label --state focused
record=$(sed -n 2p "$tmp/listed")
atspi text "$topic" >"$tmp/heard.txt"
record_reading "$record" >"$tmp/book.txt"
cmp -s "$tmp/heard.txt" "$tmp/book.txt" ||
  { diff "$tmp/book.txt" "$tmp/heard.txt" | head -20 >&2; fail "the topic's text is not the book's"; }
[ -s "$tmp/heard.txt" ] || fail "the topic's text is empty"
# The window's text reached the reader as it loaded, as inserted text.
heard_text insert "$topic" "$tmp/book.txt"

echo "Shift+Right selects in the topic's text, and the reader is told where"
caret=$(atspi caret "$topic")
at=${caret%%	*}
keys "$main" shift+Right shift+Right shift+Right
# The view marks from where the selection began through the character at the caret: three
# presses mark four characters.
heard "text-selection-changed	label	$topic	$at $((at + 4))\$"
atspi selected-text "$topic" "$at" $((at + 4)) --timeout 5 ||
  fail "the text's own selection is not $at to $((at + 4))"

echo "Tab in a topic opened from a search goes to a hit"
keys "$main" F3
search=$(wait_window Search)
type_text "$search" doctor
keys "$search" Return
wait_gone Search 30
atspi wait 'Search Result*' --role frame --timeout 30
keys "$main" ctrl+i
first=$({ "$app/qvrbook" search "$book" doctor || true; } | head -1 | cut -f2)
atspi wait "$first" --role label --state focused
keys "$main" Tab
for _ in $(seq 50); do
  caret=$(atspi caret "$first")
  [ "${caret%%	*}" != 0 ] && break
  sleep 0.1
done
# The reader is told of the caret's move, by the topic's text object.
heard "text-caret-moved	label	$first\$"
# Tab goes to the next line that holds a hit, the caret keeping its column.
line=${caret#*	}
grep -qi doctor <<<"$line" ||
  fail "Tab left the caret at offset ${caret%%	*}, on the line '$line', which holds no hit"

echo "the section buttons are named, and so is every other control"
for name in 'Hello, Doctor?' 'Extra! Extra!'; do
  atspi wait "$name" --role push_button --timeout 5
done
echo "F6 steps through the topic window's panes and back to the text"
f6_cycle "label	$first" 'push button	Hello, Doctor?' 'push button	Extra! Extra!'
atspi unnamed >"$tmp/unnamed" || { cat "$tmp/unnamed" >&2; fail "controls without a name"; }
echo "reader: every check passed in $SECONDS s"
