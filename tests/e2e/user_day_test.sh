#!/usr/bin/env bash
# A user's day in a real X server, one journey a run: the built program under openbox, driven
# only by xdotool keys and clicks, followed through the accessibility bus (atspi.py: windows and
# widgets found by accessible name, waits on their state instead of fixed sleeps) and checked
# through QUILLORY.INI, USER.DAT (read with qvrdat once the program has ended) and screenshots
# where a colour or a place is the behaviour. Fails, never skips, when the X server or the bus
# cannot start. Screenshots stay in BUILD_DIR/tests/e2e-shots/JOURNEY.
# Usage: user_day_test.sh BUILD_DIR JOURNEY
#   JOURNEY: welcome, quick_find, search, marks (a kill), print, desktop, one_copy
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
journey=${2:?usage: user_day_test.sh BUILD_DIR JOURNEY}
SHOTS=$build/tests/e2e-shots/$journey
rm -rf "$SHOTS"
mkdir -p "$SHOTS"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillory-day.XXXXXXXX")
program_pid=
cleanup() {
  [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null || true
  x_cleanup
  [ -n "${QVR_KEEP_E2E:-}" ] && echo "kept $tmp" >&2 || rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP
start_x_session "$tmp"
start_a11y_bus "$tmp"

home=$tmp/home
mkdir -p "$home/run" "$tmp/data"
chmod 700 "$home/run"
ini=$tmp/QUILLORY.INI
userdat=$tmp/data/USER.DAT
# Print Setup chooses the PDF printer before anything is printed; CUPS is pointed nowhere as well,
# so that a machine with a real printer never prints paper.
# The main window's place is fixed, so that the windows inside it land where the checks look.
printf '[OPTIONS]\nsave=1\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=1000\nleft=0\nright=1260\nshow=1\n' \
  "$tmp" >"$ini"

start_program() {
  env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb CUPS_SERVER=/nonexistent \
    "$app/quillory" --ini "$ini" >>"$tmp/program.log" 2>&1 &
  program_pid=$!
  main=$(wait_window Quillory)
}

# Every control a reader can reach has a name, in the windows and dialogs open at the moment.
all_named() { atspi unnamed >"$tmp/unnamed" || { cat "$tmp/unnamed" >&2; fail "$1: controls without a name"; }; }

end_program() { # File > Exit, then the program must end with status 0
  keys "$main" alt+F4
  for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program_pid" 2>/dev/null && fail "$1: the program did not end"
  local status=0
  wait "$program_pid" || status=$?
  program_pid=
  [ $status = 0 ] || { cat "$tmp/program.log" >&2; fail "$1: exit status $status"; }
}

kill_program() {
  kill -9 "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=
}

# The selected rows of a list, read through the bus (atspi_query.py walks into lists).
query() { /usr/bin/python3 "$here/atspi_query.py" "$@"; }
# blue_at SHOT X Y: the screenshot's pixel there is the selection blue.
blue_at() { echo "0 $(pixel "$1" "$2" "$3" | tr , ' ')" | awk "{ exit !($is_blue) }"; }


# The desktop entries (window kinds and places, what each shows) the last exit saved.
desktop_entries() {
  awk '/^\[DESKTOP\]/ { on = 1; next } /^\[DOCUMENT[0-9]+\]/ { on = 1; print; next }
       /^\[/ { on = 0 } on && !/^(generic|wholeword)=/' "$ini"
}

# write_note TEXT [WHEN]: in the note editor that has just been asked for, TEXT is typed once
# its text has the focus, read back through the bus, and OK (Alt+O) closes the editor; WHEN
# also checks every control of it has a name.
write_note() {
  up Note
  [ -z "${2:-}" ] || all_named "$2"
  atspi wait 'Note text' --role text --state focused --timeout 10 >/dev/null ||
    fail "the note editor's text has no focus"
  xdotool type --delay 30 "$1"
  local _
  for _ in $(seq 50); do [ "$(atspi text 'Note text')" = "$1" ] && break; sleep 0.1; done
  [ "$(atspi text 'Note text')" = "$1" ] || fail "the note reads '$(atspi text 'Note text')'"
  press alt+o
  down Note
}
tip_text() { # the text of tip entry N
  grep "^$1 " "$app/TIPS.TXT" | cut -c$((${#1} + 5))-
}
tip_key() { # the record key of tip entry N
  grep "^$1 " "$app/TIPS.TXT" | cut -c$((${#1} + 2))-$((${#1} + 4)) | sed 's/^0*//'
}

journey_welcome() {
echo "journey 1: first start, the welcome window and its tips"
started=$SECONDS
start_program
welcome=$(wait_window 'Welcome to Quillory!' 30)
[ $((SECONDS - started)) -ge 1 ] || fail "the welcome window came before the splash's time"
shot 1-welcome-tip51
read -r wx wy ww wh < <(window_geometry "$welcome")
# The picture is painted over the window: its top middle is not the dialogs' plain grey.
[ "$(pixel 1-welcome-tip51 $((wx + ww / 2)) $((wy + 20)))" != "192,192,192" ] ||
  fail "the welcome window shows no picture"
# The tips are read as a screen reader reads them: the tip's label on the bus (the tip, then
# what Goto Topic opens).
atspi wait "$(tip_text 51)*" --role label --timeout 10 >/dev/null || fail "the first start shows no tip 51"
keys "$welcome" alt+n
atspi wait "$(tip_text 52)*" --role label --timeout 10 >/dev/null || fail "Next did not change the tip"
shot 1-welcome-tip52
keys "$welcome" alt+g
wait_gone 'Welcome to Quillory!'
topic_ready '*'
shot 1-goto-topic
end_program "journey 1"
[ "$(setting "$ini" OPTIONS wcount)" = 2 ] || fail "wcount is '$(setting "$ini" OPTIONS wcount)'"
grep -qx "data=$(( 0x30000 | $(tip_key 52) ))\|data=$(tip_key 52)" "$ini" ||
  fail "Goto Topic did not open the topic of tip 52 (record $(tip_key 52))"
}

journey_quick_find() {
echo "journey 2: Find in List, Topic Information, Quick Find, Hello Doctor and back"
start_program
list_ready
# Typing selects the first title beginning with Co; Enter would go on to the next one.
type_text "$main" Co
keys "$main" ctrl+i
topic_ready 'Cold sores'
# Only the topic window stays (Ctrl+F6 to the list, Ctrl+F4 closes it).
keys "$main" ctrl+F6 ctrl+F4
atspi gone 'List of Topics' --role frame
# The "Quick Find:" entries where the bus places them: the first is shown selected (in the
# selection blue), and a click on the second selects it instead.
atspi children 'Quick Find:' --role list >"$tmp/quick-find"
[ "$(wc -l <"$tmp/quick-find")" -ge 2 ] || fail "fewer than two \"Quick Find:\" entries"
# centre_of LINE: the centre "X Y" of the box at the start of a line of atspi.py children.
centre_of() { awk '{ print int($1 + $3 / 2), int($2 + $4 / 2) }' <<<"$1"; }
read -r first_x first_y <<<"$(centre_of "$(sed -n 1p "$tmp/quick-find")")"
read -r second_x second_y <<<"$(centre_of "$(sed -n 2p "$tmp/quick-find")")"
second_name=$(sed -n 2p "$tmp/quick-find" | cut -f3)
shot 2-topic
blue_at 2-topic "$first_x" "$first_y" ||
  fail "the first \"Quick Find:\" entry is not shown selected"
xdotool mousemove --sync "$second_x" "$second_y" click 1
query wait-selected "$second_name" 10 || fail "the click did not select '$second_name'"
shot 2-quick-find-part
blue_at 2-quick-find-part "$second_x" "$second_y" ||
  fail "the second \"Quick Find:\" entry is not shown selected after its click"
! blue_at 2-quick-find-part "$first_x" "$first_y" ||
  fail "the first \"Quick Find:\" entry is still shown selected"
keys "$main" ctrl+d
topic_ready 'Cold sores - Hello, Doctor?'
all_named "the Hello, Doctor? window and the Quick Find list"
shot 2-hello
# The Hello window's Info button, where the bus places it, brings the Info window back.
read -r x y w h < <(atspi extents Info --role push_button)
xdotool mousemove --sync $((x + w / 2)) $((y + h / 2)) click 1
atspi gone 'Cold sores - Hello, Doctor?' --role frame
shot 2-back-to-info
end_program "journey 2"
desktop_entries >"$tmp/j2"
grep -qx 'name=Cold sores' "$tmp/j2" || fail "Co, Enter and Ctrl+I did not open Cold sores"
if grep -q 'Hello, Doctor?' "$tmp/j2"; then
  fail "the Info button did not bring the Info window back (the Hello window is still open)"
fi
}

journey_search() {
echo "journey 3: a whole-word search and its result list"
start_program
list_ready
press F3
up Search
xdotool type --delay 30 fever
press alt+l # a check box's mnemonic clicks it a moment later: Return waits for it
atspi wait 'Whole word search' --role check_box --state checked --timeout 10 >/dev/null ||
  fail "Alt+L did not check Whole word search"
press Return
atspi gone Search --role dialog --timeout 30 || fail "the Search dialog stayed"
atspi wait 'Search Result*' --role frame --timeout 30
shot 3-result-list
# The result list is the active window; a double click on its title bar (the top of its frame
# where the bus places it) maximises it, and the main window's title then carries the list's own.
read -r x y w _ < <(atspi extents 'Search Result*' --role frame)
xdotool mousemove --sync $((x + w / 2)) $((y + 8)) click --repeat 2 --delay 80 1
expected=$("$app/qvrbook" search "$app" fever --whole-word --count)
for _ in $(seq 50); do
  name=$(xdotool getwindowname "$main")
  [ "$name" != Quillory ] && break
  sleep 0.1
done
shot 3-result-maximised
[ "$name" = "Quillory - [Search Result  - $expected topics found]" ] ||
  fail "the result list says '$name', the book has $expected whole-word hits"
# The first result opens (in the maximised state the list left) with its hits marked in the
# search colour, RGB(128,0,128); Tab goes on to the next line with a hit.
first=$({ "$app/qvrbook" search "$app" fever --whole-word || true; } | head -1 | cut -f2)
keys "$main" ctrl+i
topic_ready "$first"
shot 3-result-opened
name=$(xdotool getwindowname "$main")
[ "$name" = "Quillory - [$first]" ] || fail "Ctrl+I opened '$name', not the first result '$first'"
marked=$(convert "$SHOTS/3-result-opened.png" -fill black +opaque 'rgb(128,0,128)' -fill white \
  -opaque 'rgb(128,0,128)' -format '%[fx:int(mean*w*h)]' info:)
[ "$marked" -gt 50 ] || fail "the opened result shows no hit in the search colour ($marked pixels)"
keys "$main" Tab
caret=$(atspi caret "$first")
grep -qi fever <<<"${caret#*	}" ||
  fail "after Tab the caret is at ${caret%%	*}, on '${caret#*	}', a line without a hit"
end_program "journey 3"
}

journey_marks() {
echo "journey 4: a bookmark, a highlight and a note survive a kill"
start_program
list_ready
type_text "$main" Fe # typing selects Fever, the first title beginning with Fe
keys "$main" ctrl+i
topic_ready Fever
keys "$main" ctrl+b
keys "$main" ctrl+Home Down Down Home shift+End ctrl+h
keys "$main" ctrl+Home ctrl+t
write_note "Ask the doctor about the fever on Monday." "the note editor"
shot 4-marked
kill_program
[ "$(setting "$ini" Bookmarks number)" = 1 ] || fail "the bookmark is not in QUILLORY.INI"
"$app/qvrdat" check "$userdat" >/dev/null || fail "qvrdat check after the kill"
"$app/qvrdat" export "$userdat" --book "$app" --format md >"$tmp/export.md"
grep -q "Ask the doctor about the fever on Monday." "$tmp/export.md" || fail "the note is lost"
# Read whole, then searched: grep -q on a pipe could cut the tool off and, under pipefail,
# fail the check after finding the word.
grep -qi highlight <<<"$("$app/qvrdat" list "$userdat")" || fail "the highlight is lost"
start_program
list_ready
pick v 'List of Bookmarks' b
up 'List of Bookmarks'
shot 4-bookmarks
press Escape
down 'List of Bookmarks'
list_ready
pick v 'List of Notes' n
up 'List of Notes'
press Escape
down 'List of Notes'
end_program "journey 4"
}

journey_print() {
echo "journey 6: the topic with its note printed to the PDF printer"
mkdir -p "$tmp/pdf"
start_program
list_ready
type_text "$main" Fe # typing selects Fever, the first title beginning with Fe
keys "$main" ctrl+i
topic_ready Fever
keys "$main" ctrl+Home ctrl+t
write_note "Ask the doctor about the fever on Monday."
pick f 'Print Setup' r
up 'Print Setup'
press alt+p End alt+f ctrl+a
xdotool type --delay 30 "$tmp/pdf"
press Return
down 'Print Setup'
topic_ready Fever
press ctrl+p
for _ in $(seq 100); do [ -e "$tmp/pdf/Fever.pdf" ] && break; sleep 0.1; done
[ -e "$tmp/pdf/Fever.pdf" ] || { ls -la "$tmp/pdf" >&2; fail "Ctrl+P made no Fever.pdf"; }
up Print alert # the information box naming the file
press Return
down Print alert
shot 6-printed
end_program "journey 6"
pdftotext -layout "$tmp/pdf/Fever.pdf" "$tmp/fever.txt"
for expected in 'Fever' 'What a fever is' '(1)' 'Ask the doctor about the fever on Monday.'; do
  grep -qF "$expected" "$tmp/fever.txt" || { cat "$tmp/fever.txt" >&2; fail "the PDF lacks '$expected'"; }
done
}

journey_desktop() {
echo "journey 5: the desktop comes back"
sed -i 's/^save=.*/save=0/' "$ini"
start_program
list_ready
pick v 'Preferences...' r
up Preferences
all_named "the Preferences dialog"
# A check box's mnemonic clicks it a moment later (the click is shown first): OK waits for it.
press alt+d
atspi wait 'Save Desktop upon program exit' --role check_box --state checked --timeout 10 \
  >/dev/null || fail "Alt+D did not check Save Desktop"
press Return
down Preferences
[ "$(setting "$ini" OPTIONS save)" = 1 ] || fail "Preferences did not store save=1"
keys "$main" ctrl+o
list_ready
type_text "$main" Head # selected as typed
keys "$main" ctrl+i
topic_ready 'Head*'
shot 5-before-exit
end_program "journey 5, first run"
desktop_entries >"$tmp/j5-first"
[ "$(setting "$ini" DESKTOP count)" -ge 3 ] || fail "fewer than three windows were saved"
start_program
# The saved windows are back when the last of them, the topic, has the focus again.
topic_ready 'Head*'
shot 5-restored
end_program "journey 5, second run"
desktop_entries >"$tmp/j5-second"
diff "$tmp/j5-first" "$tmp/j5-second" >&2 || fail "the windows did not come back in their places"
}

journey_one_copy() {
echo "one copy at a time: a second start brings the first to the front"
start_program
list_ready
xdotool windowminimize --sync "$main"
env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
  XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb timeout 10 "$app/quillory" --ini "$ini" \
  >>"$tmp/program.log" 2>&1 || fail "the second start ended with $?"
for _ in $(seq 50); do [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] && break; sleep 0.1; done
[ "$(xdotool getactivewindow)" = "$main" ] || fail "the running copy did not come to the front"
shot 6-raised
end_program "second start"

}

case "$journey" in
  welcome) ;;
  *) sed -i 's/^\[OPTIONS\]$/[OPTIONS]\nwelcome=0/' "$ini" ;; # the later days of the user
esac
declare -F "journey_$journey" >/dev/null || fail "no journey '$journey'"
"journey_$journey"
echo "user's day, $journey: passed in $SECONDS s"
