#!/usr/bin/env bash
# The install as a user meets it: `cmake --install` into a temporary prefix and the Debian package
# made by `cpack -G DEB`, each unpacked tree checked for its files, its desktop entry and
# metainfo validated, and its program started with a fresh home: it finds its book and keeps its
# notes in the XDG data folder, never in the prefix; a second start ends at once.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillory-install.XXXXXXXX")
trap 'rm -rf "$tmp"' EXIT
app_id=org.quillory.Quillory
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

check_tree() { # ROOT: the prefix that holds bin/, lib/ and share/
  local root=$1
  for f in bin/quillory bin/qvrbook bin/qvrdat lib/quillory/quillory lib/quillory/qvrdat \
           lib/quillory/qvrbook lib/quillory/libqxdrvlst.so lib/quillory/CHTITLE.MED \
           lib/quillory/KBXLarge.MDX lib/quillory/ChptTree.MED lib/quillory/TIPS.TXT \
           lib/quillory/quillory-installed share/applications/$app_id.desktop \
           share/metainfo/$app_id.metainfo.xml \
           share/icons/hicolor/scalable/apps/$app_id.svg share/man/man1/quillory.1 \
           share/man/man1/qvrbook.1 share/man/man1/qvrdat.1; do
    [ -e "$root/$f" ] || fail "$root: $f is missing"
  done
  for program in quillory qvrbook qvrdat; do
    local target
    target=$(readlink "$root/bin/$program" || true)
    [ "$target" = "../lib/quillory/$program" ] || fail "bin/$program links to '$target'"
  done
  grep -qx 'SingleMainWindow=true' "$root/share/applications/$app_id.desktop" ||
    fail "the desktop entry lacks SingleMainWindow=true"
  validate_desktop "$root/share/applications/$app_id.desktop"
  appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >"$tmp/as.log" 2>&1 ||
    { cat "$tmp/as.log" >&2; fail "appstreamcli validate"; }
  for page in quillory qvrbook qvrdat; do
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1" \
      >"$tmp/man.out" 2>"$tmp/man.err" || fail "man $page"
    [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err" >&2; fail "man $page warns"; }
    grep -q "SYNOPSIS" "$tmp/man.out" || fail "man $page has no synopsis"
  done
}

# SingleMainWindow comes from version 1.5 of the desktop entry format; a validator that knows
# only 1.4 calls it an unknown key. Whether this one does is asked of it with a minimal entry
# holding the key; that one complaint is forgiven then, nothing else.
validator_lacks_single_main_window() {
  local probe=$tmp/probe.desktop
  printf '[Desktop Entry]\nType=Application\nName=Probe\nExec=true\nSingleMainWindow=true\n' >"$probe"
  local out
  out=$(desktop-file-validate "$probe" 2>&1) || true
  [[ $out == *SingleMainWindow* ]]
}

validate_desktop() {
  local out
  out=$(desktop-file-validate "$1" 2>&1) || true
  if validator_lacks_single_main_window; then
    out=$(printf '%s\n' "$out" | grep -v 'key "SingleMainWindow" in group "Desktop Entry"' || true)
  fi
  if printf '%s\n' "$out" | grep -Eq 'error|warning'; then
    printf '%s\n' "$out" >&2
    fail "desktop-file-validate $1"
  fi
}

start_program() { # ROOT NAME: starts ROOT/bin/quillory with a fresh home, checks where it writes
  local root=$1 name=$2 home=$tmp/home-$2
  mkdir -p "$home/run"
  chmod 700 "$home/run"
  local env=(HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
             XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen QUILLORY_INI=)
  env "${env[@]}" "$root/bin/quillory" >"$tmp/$name.log" 2>&1 &
  local pid=$! waited=0
  while [ ! -f "$home/data/quillory/USER.DAT" ] && [ $waited -lt 150 ] && kill -0 $pid 2>/dev/null; do
    sleep 0.1; waited=$((waited + 1))
  done
  if [ -f "$home/data/quillory/USER.DAT" ]; then
    # A second start while the first runs hands over to it and ends at once.
    local started=$SECONDS
    env "${env[@]}" timeout 10 "$root/bin/quillory" >"$tmp/$name-second.log" 2>&1 ||
      fail "$name: the second start ended with $?"
    [ $((SECONDS - started)) -le 5 ] || fail "$name: the second start took too long"
    kill -0 $pid 2>/dev/null || fail "$name: the first copy ended when the second started"
  else
    cat "$tmp/$name.log" >&2
    fail "$name: the installed program made no USER.DAT in \$XDG_DATA_HOME/quillory/"
  fi
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  if find "$root" -name USER.DAT | grep -q .; then fail "$name: USER.DAT landed in the prefix"; fi
  if [ -f "$home/data/quillory/USER.DAT" ]; then
    "$root/bin/qvrdat" check "$home/data/quillory/USER.DAT" >/dev/null ||
      fail "$name: qvrdat check of the new USER.DAT"
  fi
}

# cmake --install into a prefix the user can write (as ~/.local would be).
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; exit 1; }
check_tree "$tmp/prefix"
start_program "$tmp/prefix" prefix

# The Debian package, unpacked into a temporary root.
(cd "$tmp" && cpack -G DEB -B "$tmp/package" --config "$build/CPackConfig.cmake") \
  >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; exit 1; }
deb=$(ls "$tmp"/package/quillory_*.deb)
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt"
dpkg-deb -x "$deb" "$tmp/root"
check_tree "$tmp/root/usr"
start_program "$tmp/root/usr" package

if [ $failures -ne 0 ]; then
  echo "install test: $failures failures" >&2
  exit 1
fi
echo "install test: the prefix and the package both install and start"
