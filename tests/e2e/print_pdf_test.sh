#!/usr/bin/env bash
# Printing a topic under a real X server, window manager and accessibility bus: the Foreword is
# opened from the Help menu and Ctrl+P prints it to the PDF printer (no print server answers
# here, and the settings file names the PDF folder); the information box names the file, and
# the file holds the Foreword's title and page number, readable by the user only. Printing
# again gives " (2)". Windows are found by accessible name and waited on by their state. Fails,
# never skips, when the X server or the bus cannot start.
# Usage: print_pdf_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test print
start_a11y_bus "$tmp"
start_printing_to_pdf
list_ready
pick h Foreword f

# Ctrl+P in the Foreword's window prints it; the information box names the file, Return closes it.
print_once() {
  local expect=$1
  topic_ready Foreword
  press ctrl+p
  up Print alert
  [ -e "$tmp/pdf/$expect" ] || { ls -la "$tmp/pdf" >&2; cat "$tmp/run.log" >&2; fail "no $expect"; }
  atspi wait "*$expect*" --role label --timeout 5 >/dev/null || fail "the box does not name $expect"
  press Return
  down Print alert
}
print_once "Foreword.pdf"
text=$(pdftotext -layout "$tmp/pdf/Foreword.pdf" -)
echo "$text" | grep -q 'Foreword' || { echo "$text" >&2; fail "the PDF lacks the title"; }
echo "$text" | grep -q '(1)' || { echo "$text" >&2; fail "the PDF lacks its page number"; }
mode=$(stat -c %a "$tmp/pdf/Foreword.pdf")
[ "$mode" = 600 ] || fail "the PDF is $mode, not 600"
print_once "Foreword (2).pdf"

exit_program $pid "$wid" "print" "$tmp/run.log"
echo "printed the Foreword twice: $(ls "$tmp/pdf" | tr '\n' ' ')"
