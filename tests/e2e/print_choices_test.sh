#!/usr/bin/env bash
# The printing commands beside Print under a real X server and window manager, on the Foreword
# (Help menu): Ctrl+Shift+P opens the Print dialog and Esc closes it with nothing printed; File >
# Print Preview opens the preview and Esc closes it; File > Save as PDF opens the file dialog on
# the topic's name in the PDF folder, a name typed there is where the PDF goes, readable by the
# user only. Each step waits for its window to come and go. Fails, never skips, when the X server
# cannot start.
# Usage: print_choices_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test print-choices
start_printing_to_pdf

# Help > Foreword, then the keys; a loaded machine may not have the topic window yet when the
# keys arrive, so the whole is tried again until the dialog comes.
open_from_foreword() {
  local title=$1; shift
  local id=
  for _ in 1 2 3 4 5 6 7 8; do
    xdotool windowactivate --sync "$wid" key Escape key alt+h
    sleep 0.5
    xdotool key f
    sleep 1
    for key in "$@"; do xdotool key --clearmodifiers "$key"; sleep 0.3; done
    for _ in $(seq 30); do
      id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1) || true
      [ -n "$id" ] && break
      sleep 0.1
    done
    [ -n "$id" ] && break
  done
  [ -n "$id" ] || { cat "$tmp/run.log" >&2; fail "no window '$title'"; }
  echo "$id"
}
no_files() { [ -z "$(ls -A "$tmp/pdf")" ] || fail "something was written: $(ls "$tmp/pdf")"; }

dialog=$(open_from_foreword Print ctrl+shift+p)
keys "$dialog" Escape
wait_gone Print
no_files

preview=$(open_from_foreword "Print Preview" alt+f v)
keys "$preview" Escape
wait_gone "Print Preview"
no_files

save=$(open_from_foreword "Save as PDF" alt+f a)
keys "$save" ctrl+a
type_text "$save" "$tmp/pdf/chosen.pdf"
keys "$save" Return
for _ in $(seq 100); do [ -s "$tmp/pdf/chosen.pdf" ] && break; sleep 0.1; done
[ -s "$tmp/pdf/chosen.pdf" ] || { ls -la "$tmp/pdf" >&2; cat "$tmp/run.log" >&2; fail "no chosen.pdf"; }
box=$(wait_window Print 10)
keys "$box" Return
wait_gone Print
text=$(pdftotext -layout "$tmp/pdf/chosen.pdf" -)
echo "$text" | grep -q 'Foreword' || { echo "$text" >&2; fail "the PDF lacks the title"; }
mode=$(stat -c %a "$tmp/pdf/chosen.pdf")
[ "$mode" = 600 ] || fail "the PDF is $mode, not 600"
[ "$(ls "$tmp/pdf")" = chosen.pdf ] || fail "other files: $(ls "$tmp/pdf")"

xdotool windowactivate --sync "$wid" key alt+F4
for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then fail "the program did not end"; fi
status=0
wait $pid || status=$?
[ $status = 0 ] || { cat "$tmp/run.log" >&2; fail "exit status $status"; }
echo "print dialog, preview and save as pdf: $(ls "$tmp/pdf" | tr '\n' ' ')"
