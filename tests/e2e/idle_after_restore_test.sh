#!/usr/bin/env bash
# A restored desktop of two, then three topic windows leaves the program idle: once the
# restore has read its entries, three seconds in which nobody touches anything may cost the
# process at most 0.1 processor-seconds (user + system time from /proc). Under a real X server
# and window manager; fails, never skips, when the X server cannot start.
# Usage: idle_after_restore_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
app=$build/app
source "$(cd "$(dirname "$0")" && pwd)/xsession.sh"
begin_x_test idle
ticks=$(getconf CLK_TCK)

# cpu_ticks PID: the user + system time the process has used so far, in clock ticks.
cpu_ticks() {
  # The command name in parentheses may hold blanks; the fields after it are fixed.
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

for windows in 2 3; do
  ini=$tmp/QUILLORY-$windows.INI
  {
    printf '[OPTIONS]\nwelcome=0\nsave=1\n[PATHS]\nuser_data=%s/data/\n' "$tmp"
    printf '[MAINWIN]\ntop=0\nbottom=900\nleft=0\nright=1200\nshow=1\n[DESKTOP]\ncount=%d\n' \
      "$windows"
    for n in $(seq "$windows"); do
      printf 'doctype%d=2\nleft%d=%d\ntop%d=%d\nright%d=600\nbottom%d=450\nstate%d=5\n' \
        "$n" "$n" $((40 * n)) "$n" $((30 * n)) "$n" "$n" "$n"
    done
    for n in $(seq "$windows"); do
      printf '[DOCUMENT%d]\ndata=%d\n' "$n" $((7 + 3 * n))
    done
  } >"$ini"
  start_program "$ini" "$tmp/run-$windows.log"
  wid=$(wait_window Quillory 20)
  # The restore deletes each entry's keys as it reads them: the last one gone, it is done.
  for _ in $(seq 200); do
    grep -qi '^data=' "$ini" || break
    sleep 0.1
  done
  grep -qi '^data=' "$ini" && fail "$windows windows: the desktop was not restored"
  # The windows' first paint and whatever follows the restore: the program has settled once a
  # half second goes by without a tick of processor time; a program that never settles fails.
  settled=0 last=$(cpu_ticks $pid)
  for _ in $(seq 150); do
    sleep 0.1
    now=$(cpu_ticks $pid)
    if [ "$now" = "$last" ]; then settled=$((settled + 1)); else settled=0; fi
    last=$now
    [ $settled -lt 5 ] || break
  done
  [ $settled -ge 5 ] || fail "$windows windows: the program never went quiet after the restore"
  before=$(cpu_ticks $pid)
  sleep 3
  after=$(cpu_ticks $pid)
  used=$((after - before))
  echo "$windows windows: $used ticks of $ticks a second in three idle seconds"
  [ $((used * 10)) -le "$ticks" ] ||
    fail "$windows restored windows: $used/$ticks processor-seconds in three idle seconds"
  exit_program $pid "$wid" "$windows windows"
done
