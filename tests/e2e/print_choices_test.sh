#!/usr/bin/env bash
# The printing commands beside Print under a real X server, window manager and accessibility
# bus, on the Foreword (Help menu): Ctrl+Shift+P opens the Print dialog and Esc closes it with
# nothing printed; File > Print Preview opens the preview and Esc closes it; File > Save as PDF
# opens the file dialog on the topic's name in the PDF folder, a name typed there is where the
# PDF goes, readable by the user only. Windows and menu items are found by accessible name and
# each step waits on their state. Fails, never skips, when the X server or the bus cannot start.
# Usage: print_choices_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test print-choices
start_a11y_bus "$tmp"
start_printing_to_pdf
list_ready
pick h Foreword f
topic_ready Foreword
no_files() { [ -z "$(ls -A "$tmp/pdf")" ] || fail "something was written: $(ls "$tmp/pdf")"; }

press ctrl+shift+p
up Print
press Escape
down Print
no_files

topic_ready Foreword
pick f 'Print Preview' v
up 'Print Preview'
press Escape
down 'Print Preview'
no_files

topic_ready Foreword
pick f 'Save as PDF...' a
up 'Save as PDF'
atspi wait 'File name:' --role text --state focused --timeout 10 || fail "no file name field"
press ctrl+a
xdotool type --delay 20 "$tmp/pdf/chosen.pdf"
press Return
down 'Save as PDF'
up Print alert
atspi wait "*$tmp/pdf/chosen.pdf*" --role label --timeout 5 >/dev/null ||
  fail "the information box does not name the chosen file"
[ -s "$tmp/pdf/chosen.pdf" ] || { ls -la "$tmp/pdf" >&2; cat "$tmp/run.log" >&2; fail "no chosen.pdf"; }
press Return
down Print alert
text=$(pdftotext -layout "$tmp/pdf/chosen.pdf" -)
echo "$text" | grep -q 'Foreword' || { echo "$text" >&2; fail "the PDF lacks the title"; }
mode=$(stat -c %a "$tmp/pdf/chosen.pdf")
[ "$mode" = 600 ] || fail "the PDF is $mode, not 600"
[ "$(ls "$tmp/pdf")" = chosen.pdf ] || fail "other files: $(ls "$tmp/pdf")"

exit_program $pid "$wid" "print choices" "$tmp/run.log"
echo "print dialog, preview and save as pdf: $(ls "$tmp/pdf" | tr '\n' ' ')"
