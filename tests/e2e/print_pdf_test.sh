#!/usr/bin/env bash
# Printing a topic under a real X server and window manager: the Foreword is opened from the
# Help menu and Ctrl+P prints it to the PDF printer (no print server answers here, and the
# settings file names the PDF folder); the information box names the file, and the file holds
# the Foreword's title and page number, readable by the user only. Printing again gives
# " (2)". Fails, never skips, when the X server cannot start.
# Usage: print_pdf_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test print
start_printing_to_pdf
sleep 3 # the splash's time, and the first list window

# Help > Foreword opens the Foreword in a topic window, then Ctrl+P prints it. A loaded machine
# may not have the window yet when the keys arrive: the pair is tried again.
print_once() {
  local expect=$1
  for _ in 1 2 3 4 5 6 7 8; do
    xdotool windowactivate --sync "$wid" key Escape key alt+h
    sleep 0.5
    xdotool key f
    sleep 1.5
    xdotool key ctrl+p
    for _ in $(seq 50); do [ -e "$tmp/pdf/$expect" ] && break; sleep 0.1; done
    [ -e "$tmp/pdf/$expect" ] && break
  done
  [ -e "$tmp/pdf/$expect" ] || { ls -la "$tmp/pdf" >&2; cat "$tmp/run.log" >&2; fail "no $expect"; }
  # The information box names the file; Return closes it.
  box=$(wait_window Print 10)
  xdotool windowactivate --sync "$box" key Return
  sleep 0.5
}
print_once "Foreword.pdf"
text=$(pdftotext -layout "$tmp/pdf/Foreword.pdf" -)
echo "$text" | grep -q 'Foreword' || { echo "$text" >&2; fail "the PDF lacks the title"; }
echo "$text" | grep -q '(1)' || { echo "$text" >&2; fail "the PDF lacks its page number"; }
mode=$(stat -c %a "$tmp/pdf/Foreword.pdf")
[ "$mode" = 600 ] || fail "the PDF is $mode, not 600"
print_once "Foreword (2).pdf"

xdotool windowactivate --sync "$wid" key alt+F4
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then fail "the program did not end"; fi
status=0
wait $pid || status=$?
[ $status = 0 ] || { cat "$tmp/run.log" >&2; fail "exit status $status"; }
echo "printed the Foreword twice: $(ls "$tmp/pdf" | tr '\n' ' ')"
