# Helpers for the tests that drive the real program in a real X server: sourced by them.
# start_x_session starts Xvfb on a free display and openbox on it (failing, never skipping,
# when either cannot start); the program is then started with QT_QPA_PLATFORM=xcb and driven
# only with xdotool keys and clicks; shot saves a screenshot and pixel reads one back.

x_pids=()
x_server=
x_cleanup() {
  stop_a11y_bus
  for pid in "${x_pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  # The X server is asked to end, so that it removes its lock and socket for the next one.
  if [ -n "$x_server" ]; then
    kill "$x_server" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$x_server" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$x_server" 2>/dev/null || true
  fi
}
fail() { echo "FAIL: $*" >&2; exit 1; }

# The screen's size is one no other test uses, so that a server of another session that answers
# on the same display number is told from ours.
x_screen=1282x1026

# try_x_server WORKDIR: starts Xvfb on a display number picked at random (servers of other
# sessions may hold the low numbers, and on Linux the abstract socket names they hold are seen
# from every mount namespace); true once the server that answers is ours. A server of another
# size that answers is another's: the next display is tried at once. Until some server answers,
# ours is still starting: it is given 30 seconds. The answer is read whole before it is looked
# at: piped into grep -q, xdpyinfo could be cut off once the line had been found, and under
# pipefail that failed the probe of a server that had answered (seconds lost, and at times a
# second server started).
try_x_server() {
  local work=$1 number=$((RANDOM % 800 + 100)) info
  Xvfb ":$number" -noreset -screen 0 ${x_screen}x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  x_server=$!
  export DISPLAY=":$number"
  for _ in $(seq 300); do
    kill -0 "$x_server" 2>/dev/null || return 1
    grep -q 'already running\|failed' "$work/xvfb.log" && return 1
    if info=$(xdpyinfo 2>/dev/null); then
      grep -q "dimensions: *$x_screen " <<<"$info" || return 1
      sleep 0.3 # a clash on the socket names shows in the log a moment later
      ! grep -q 'already running\|failed' "$work/xvfb.log"
      return
    fi
    sleep 0.1
  done
  return 1
}

# start_x_session WORKDIR
start_x_session() {
  local work=$1 attempt
  # A display left locked by a server that was killed makes a new server unreachable; the next
  # free display is tried then.
  for attempt in 1 2 3 4 5; do
    try_x_server "$work" && break
    kill -9 "$x_server" 2>/dev/null || true
    x_server=
    [ $attempt = 5 ] && { cat "$work/xvfb.log" >&2; fail "the X server did not start"; }
  done
  # On a loaded machine openbox can take seconds to take over, or give up on a server that
  # has just been reset by the probe's disconnect (hence -noreset too): it is started again.
  local wm
  for attempt in 1 2 3; do
    openbox --sm-disable >>"$work/openbox.log" 2>&1 &
    wm=$!
    x_pids+=($wm)
    for _ in $(seq 300); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$wm" 2>/dev/null || break
      sleep 0.1
    done
  done
  cat "$work/openbox.log" >&2
  fail "the window manager did not start"
}

# start_a11y_bus WORKDIR: a private D-Bus session with the accessibility bus on it, as a desktop
# gives its screen reader; the program started after it exposes its widgets there
# (QT_LINUX_ACCESSIBILITY_ALWAYS_ON), and atspi.py reads them. Fails, never skips, when either
# bus cannot start.
a11y_launcher=/usr/libexec/at-spi-bus-launcher
atspi_py=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/atspi.py
atspi() { /usr/bin/python3 "$atspi_py" "$@"; }
# listen_reader FILE: the focus, caret, selection and text events, one a line (atspi.py listen),
# from a listener in the background whose pid is added to pids (the python itself, so that the
# clean-up ends it).
listen_reader() {
  /usr/bin/python3 "$atspi_py" listen "$1" &
  pids+=($!)
}
# events_so_far FILE: how many lines the listener has written to FILE: a mark for hear_after.
events_so_far() { wc -l <"$1"; }
# hear_after FILE MARK PATTERN [SECONDS]: waits until a line after line MARK of the listener's
# FILE matches the extended regex PATTERN.
hear_after() {
  local end=$((SECONDS + ${4:-10}))
  until awk -v mark="$2" -v pattern="$3" 'NR > mark && $0 ~ pattern { found = 1; exit }
                                          END { exit !found }' "$1"; do
    [ $SECONDS -lt $end ] || { tail -n +$(($2 + 1)) "$1" >&2; fail "the reader never heard /$3/"; }
    sleep 0.1
  done
}
start_a11y_bus() {
  local work=$1 out
  command -v dbus-daemon >/dev/null || fail "dbus-daemon is missing (scripts/setup installs it)"
  [ -x "$a11y_launcher" ] || fail "at-spi-bus-launcher is missing (scripts/setup installs it)"
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is missing"
  # Its output goes to a file: a bus (or a service it starts) that kept the test's own output
  # open would keep the test from ending.
  out=$(dbus-daemon --session --fork --address="unix:tmpdir=$work" --print-address=1 \
          --print-pid=1 2>>"$work/dbus.log" </dev/null) || fail "the session bus did not start"
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$out")
  export DBUS_SESSION_BUS_ADDRESS
  session_bus=$(sed -n 2p <<<"$out")
  "$a11y_launcher" --launch-immediately >"$work/a11y.log" 2>&1 </dev/null &
  a11y_bus=$!
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    kill -0 "$a11y_bus" 2>/dev/null || break
    sleep 0.1
  done
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null 2>&1 ||
    { cat "$work/a11y.log" >&2; fail "the accessibility bus did not start"; }
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
# descendants PID: the processes PID started, and theirs, deepest first.
descendants() {
  local child
  for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
    descendants "$child"
    echo "$child"
  done
}
# The buses and what they started (the registry, services) go first, then the buses.
stop_a11y_bus() {
  local bus pid
  for bus in "${a11y_bus:-}" "${session_bus:-}"; do
    [ -n "$bus" ] || continue
    for pid in $(descendants "$bus") "$bus"; do kill "$pid" 2>/dev/null || true; done
  done
  a11y_bus=
  session_bus=
}

# begin_x_test NAME: the opening of a test that starts the program by itself: a fresh folder
# $tmp (with data/ and home/ in it), removed at the end with the X session and every pid the
# test adds to pids, and the X session started.
begin_x_test() {
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillory-$1.XXXXXXXX")
  pids=()
  trap begin_x_test_cleanup EXIT
  # A test stopped from outside (a timeout) still cleans up: its listeners and buses go too.
  trap 'exit 143' TERM INT HUP
  start_x_session "$tmp"
  mkdir -p "$tmp/data" "$tmp/home"
}
begin_x_test_cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # A process that was asked to end may still write into the folder while it goes: it gets five
  # seconds, then is killed.
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
  done
  x_cleanup
  rm -rf "$tmp" 2>/dev/null || { sleep 0.5; rm -rf "$tmp"; }
}

# wait_window TITLE [SECONDS]: the id of the visible window whose name is exactly TITLE.
# A window destroyed while xdotool walks the window tree (the splash, a closing dialog) ends
# the search at once with an X error, so the search is tried again until the time is up.
wait_window() {
  local title=$1 seconds=${2:-20} id= end
  end=$((SECONDS + ${2:-20}))
  while [ -z "$id" ] && [ $SECONDS -lt $end ]; do
    id=$(timeout $((end - SECONDS + 1)) xdotool search --sync --onlyvisible \
           --name "^${title}\$" 2>/dev/null | head -1) || true
    [ -n "$id" ] || sleep 0.2
  done
  [ -n "$id" ] || fail "no window '$title' within ${seconds}s"
  echo "$id"
}

# exit_program PID WINDOW WHAT [LOG]: Alt+F4 in the main window; the program must end with
# status 0 (its LOG is shown when it does not).
exit_program() {
  local pid=$1 window=$2 what=$3 log=${4:-} status=0
  xdotool windowactivate --sync "$window" key alt+F4
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "$what: the program did not end"
  wait "$pid" || status=$?
  [ $status = 0 ] || { [ -z "$log" ] || cat "$log" >&2; fail "$what: exit status $status"; }
}

# wait_gone TITLE [SECONDS]
wait_gone() {
  local title=$1 seconds=${2:-10}
  for _ in $(seq $((seconds * 10))); do
    xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window '$title' did not close"
}

# activate WINDOW: the window manager makes the window the active one, unless it is already:
# activated again, an active window can lose the focus for a moment, and a key sent then.
activate() {
  [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ] ||
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
}

# keys WINDOW KEY...: activates the window and presses the keys one after the other.
keys() {
  local window=$1; shift
  activate "$window"
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
}

# type_text WINDOW TEXT
type_text() {
  activate "$1"
  xdotool type --delay 90 "$2"
  sleep 0.2
}

# shot NAME: a screenshot of the whole screen in $SHOTS/NAME.png.
shot() {
  sleep 0.3
  import -window root "$SHOTS/$1.png"
}

# pixel NAME X Y: the colour of a screenshot's pixel as "R,G,B".
pixel() {
  convert "$SHOTS/$1.png" -format '%[fx:int(255*p{'"$2,$3"'}.r)],%[fx:int(255*p{'"$2,$3"'}.g)],%[fx:int(255*p{'"$2,$3"'}.b)]' info:
}

# window_geometry WINDOW: "X Y WIDTH HEIGHT" of the window on the screen.
window_geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

# setting INI SECTION KEY: the value, or empty.
setting() {
  awk -v section="[$2]" -v key="$3" '
    BEGIN { IGNORECASE = 1 }
    /^\[/ { inside = (tolower($0) == tolower(section)) ; next }
    inside { split($0, kv, "="); if (tolower(kv[1]) == tolower(key)) { sub(/^[^=]*=/, ""); print; exit } }
  ' "$1"
}

# column SHOT X: one line "y r g b" for every pixel of column X of a screenshot.
column() {
  convert "$SHOTS/$1.png" -crop "1x100000+$2+0" +repage -depth 8 txt:- |
    sed -n 's/^0,\([0-9]*\): (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p'
}

# row SHOT Y: one line "x r g b" for every pixel of row Y.
row() {
  convert "$SHOTS/$1.png" -crop "100000x1+0+$2" +repage -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),0: (\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p'
}

# The selection blue of title bars and list rows (the style's highlight), and plain white.
is_blue='$4 > 150 && $2 < 120 && $3 > 100'
is_white='$2 == 255 && $3 == 255 && $4 == 255'

# first_where LINES CONDITION [FROM]: the position of the first line at or after FROM where the
# condition on r ($2), g ($3), b ($4) holds.
first_where() { awk -v from="${3:-0}" "\$1 >= from && ($2) { print \$1; exit }" <<<"$1"; }
# last_of_run LINES CONDITION FROM: the last position of the run of lines from FROM on that
# keep the condition.
last_of_run() { awk -v from="$3" "\$1 < from { next } !($2) { exit } { last = \$1 } END { print last }" <<<"$1"; }
# last_where LINES CONDITION: the position of the last line where the condition holds.
last_where() { awk "($2) { last = \$1 } END { print last }" <<<"$1"; }

# start_program INI [LOG]: Quillory (from $app) on the settings file INI, in the test's own home
# and private runtime folder, with no print server; its output is added to LOG ($tmp/run.log
# unless given). Sets pid, which the clean-up ends too.
start_program() {
  mkdir -p "$tmp/home/run"
  chmod 700 "$tmp/home" "$tmp/home/run"
  env HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/home/run" QT_QPA_PLATFORM=xcb CUPS_SERVER=/nonexistent \
    "$app/quillory" --ini "$1" >>"${2:-$tmp/run.log}" 2>&1 &
  pid=$!
  pids+=("$pid")
}

# start_printing_to_pdf: the program (from $app) on fresh settings whose PDF folder is $tmp/pdf;
# no print server answers, so the PDF printer is the current one. Sets pid, ini and wid (the
# main window).
start_printing_to_pdf() {
  mkdir -p "$tmp/pdf"
  ini=$tmp/QUILLORY.INI
  printf '[OPTIONS]\nwelcome=0\npdf_folder=%s/pdf\n[PATHS]\nuser_data=%s/data/\n[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=3\n' \
    "$tmp" "$tmp" >"$ini"
  start_program "$ini"
  wid=$(wait_window Quillory 20)
}

# The state the journeys wait on, read from the accessibility bus (start_a11y_bus first).
# x_focus_report: the window the window manager holds active and the X input focus, told on
# a failure where none of the program's windows was active on the bus.
x_focus_report() {
  local active focus
  active=$(xdotool getactivewindow getwindowname 2>/dev/null) || active="(none)"
  focus=$(xdotool getwindowfocus -f getwindowname 2>/dev/null) || focus="(none)"
  echo "X: the active window is '$active', the input focus is on '$focus'" >&2
}
# list_ready: the program has started (or opened a new topic list) and the list's Find box holds
# the focus.
list_ready() {
  atspi wait 'Find in List' --role text --state focused --timeout 30 ||
    { x_focus_report; fail "the topic list's Find box never took the focus"; }
}
# topic_ready TITLE: the topic window TITLE (a TITLE ending in * is a prefix) is open and its
# text holds the focus.
topic_ready() {
  atspi wait "$1" --role label --state focused --timeout 20 ||
    { x_focus_report; fail "no topic '$1' with the focus"; }
}
# pick MENU_KEY ITEM ITEM_KEY: Alt+MENU_KEY opens a menu of the active window and, once its item
# ITEM shows, ITEM_KEY picks it (a key sent before the menu shows would go to the window).
# Just after the start a menu can close again as soon as it has opened (the bus hears its
# items focused, then the window's focus back): while the item does not show, Alt+MENU_KEY is
# sent again.
pick() {
  local attempt
  for attempt in 1 2 3; do
    xdotool key --clearmodifiers "alt+$1"
    atspi wait "$2" --role menu_item --state showing --timeout 4 >/dev/null 2>&1 && break
    [ $attempt != 3 ] || { atspi tree >&2; fail "no menu item '$2'"; }
  done
  xdotool key --clearmodifiers "$3"
}
# up NAME [ROLE]: the window NAME (a dialog unless ROLE says otherwise, "alert" for a message
# box) is the active window; the keys that follow go to it.
up() {
  atspi wait "$1" --role "${2:-dialog}" --state active --timeout 20 >/dev/null ||
    { x_focus_report; fail "no ${2:-dialog} '$1' came up"; }
}
# down NAME [ROLE]: the window NAME has closed.
down() { atspi gone "$1" --role "${2:-dialog}" --timeout 10 || fail "'$1' did not close"; }
# press KEY...: the keys, to whichever window is active.
press() { xdotool key --clearmodifiers "$@"; }
