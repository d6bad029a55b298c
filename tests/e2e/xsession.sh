# Helpers for the tests that drive the real program in a real X server: sourced by them.
# start_x_session starts Xvfb on a free display and openbox on it (failing, never skipping,
# when either cannot start); the program is then started with QT_QPA_PLATFORM=xcb and driven
# only with xdotool keys and clicks; shot saves a screenshot and pixel reads one back.

x_pids=()
x_cleanup() {
  for pid in "${x_pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
}
fail() { echo "FAIL: $*" >&2; exit 1; }

# start_x_session WORKDIR
# Under load the server may take seconds to answer, and openbox started before it answers
# gives up at once ("Failed to open the display"); so the server is asked first, it runs with
# -noreset (a probe that disconnects would otherwise reset it under the next client), and a
# window manager that gave up is started again.
start_x_session() {
  local work=$1 wm
  exec 3>"$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  x_pids+=($!)
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "the X server did not start"; }
  export DISPLAY=":$(head -1 "$work/display")"
  for _ in $(seq 300); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
  xprop -root >/dev/null 2>&1 || { cat "$work/xvfb.log" >&2; fail "the X server did not answer"; }
  for _ in 1 2 3; do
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

# wait_window TITLE [SECONDS]: the id of the visible window whose name is exactly TITLE.
wait_window() {
  local title=$1 seconds=${2:-20} id
  id=$(timeout "$seconds" xdotool search --sync --onlyvisible --name "^${title}\$" 2>/dev/null |
       head -1) || true
  [ -n "$id" ] || fail "no window '$title' within ${seconds}s"
  echo "$id"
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

# keys WINDOW KEY...: activates the window and presses the keys one after the other.
keys() {
  local window=$1; shift
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
}

# type_text WINDOW TEXT
type_text() {
  xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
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
