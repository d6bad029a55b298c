#!/usr/bin/env bash
# The install as a user meets it: `cmake --install` into a temporary prefix and the Debian package
# made by scripts/package from a Release build, each unpacked tree checked for its files, its
# desktop entry and metainfo validated, and its program started with a fresh home: it finds its
# book and keeps its notes in the XDG data folder, never in the prefix; a second start ends at
# once. --help and --version answer without a display. The package's programs are stripped,
# their debug information is in the dbgsym package, and every place that names the version or
# the maintainer names the same one.
# Usage: install_test.sh BUILD_DIR RELEASE_DIR
# RELEASE_DIR is the Release build the package is made from; kept between runs (beside
# BUILD_DIR, so the compiler cache serves it the normal build's objects), it is only brought up
# to date.
set -euo pipefail
build=$(cd "$1" && pwd)
release=${2:?usage: install_test.sh BUILD_DIR RELEASE_DIR}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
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
           share/icons/hicolor/scalable/apps/$app_id.svg share/man/man1/quillory.1.gz \
           share/man/man1/qvrbook.1.gz share/man/man1/qvrdat.1.gz share/doc/quillory/copyright; do
    [ -e "$root/$f" ] || fail "$root: $f is missing"
  done
  # What find prints is read whole: grep -q on a pipe could cut find off, and under pipefail
  # a page found would read as none.
  if [ -n "$(find "$root/share/man" -name '*.1')" ]; then fail "$root: a manual page is not gzipped"; fi
  for size in 16 24 32 48; do
    local icon=$root/share/icons/hicolor/${size}x$size/apps/$app_id.png
    file -b "$icon" 2>/dev/null | grep -q "^PNG image data, $size x $size," ||
      fail "$root: no $size-pixel PNG icon ($(file -b "$icon" 2>&1))"
  done
  check_version "$root"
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
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1.gz" \
      >"$tmp/man.out" 2>"$tmp/man.err" || fail "man $page"
    [ ! -s "$tmp/man.err" ] || { cat "$tmp/man.err" >&2; fail "man $page warns"; }
    grep -q "SYNOPSIS" "$tmp/man.out" || fail "man $page has no synopsis"
    grep -q -- "--version" "$tmp/man.out" || fail "man $page does not name --version"
    cp "$tmp/man.out" "$tmp/man-$page.out"
  done
  # Each tool's manual page describes every command its --help lists.
  local command
  for command in $("$root/bin/qvrbook" --help | sed -n 's/^  qvrbook \([a-z][a-z-]*\) .*/\1/p'); do
    grep -Eq "^ {7}$command( |$)" "$tmp/man-qvrbook.out" || fail "man qvrbook lacks '$command'"
  done
  for command in $("$root/bin/qvrdat" --help | sed -n 's/^qvrdat \([a-z]*\) USER.DAT.*/\1/p'); do
    grep -Eq "^ {7}$command( |$)" "$tmp/man-qvrdat.out" || fail "man qvrdat lacks '$command'"
  done
  # The repair's salvage, its backup and its refusals are what a reader of a damaged file needs.
  for words in "salvaged" "USER.DAT.bak" "refused" "program closed"; do
    tr -s ' \n' ' ' <"$tmp/man-qvrdat.out" | grep -q "$words" ||
      fail "man qvrdat does not say '$words'"
  done
}

# --help and --version print and end at once, with no display to open and no copy raised.
check_version() { # ROOT
  local root=$1 version
  local no_display=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb)
  local status=0
  version=$("${no_display[@]}" timeout 10 "$root/bin/quillory" --version 2>"$tmp/version.err") ||
    status=$?
  [ $status -eq 0 ] || { cat "$tmp/version.err" >&2; fail "$root: quillory --version ended with $status"; }
  [ "$version" = "Quillory $expected_version" ] ||
    fail "$root: quillory --version says '$version', not 'Quillory $expected_version'"
  "${no_display[@]}" timeout 10 "$root/bin/quillory" --help >"$tmp/help.out" 2>&1 ||
    fail "$root: quillory --help ended with $?"
  grep -q '^usage: quillory' "$tmp/help.out" || fail "$root: quillory --help prints no usage"
  local tool
  for tool in qvrbook qvrdat; do
    version=$("$root/bin/$tool" --version) || fail "$root: $tool --version ended with $?"
    [ "$version" = "$tool (Quillory) $expected_version" ] ||
      fail "$root: $tool --version says '$version'"
  done
  local page
  for page in quillory qvrbook qvrdat; do
    zcat "$root/share/man/man1/$page.1.gz" 2>/dev/null | head -1 |
      grep -q "\"Quillory $expected_version\"" || fail "$root: man $page names another version"
  done
  grep -q "<release version=\"$expected_version\"" "$root/share/metainfo/$app_id.metainfo.xml" ||
    fail "$root: the metainfo names another version"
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
    # --version beside a running copy answers by itself and leaves the running copy alone.
    local answer
    answer=$(env "${env[@]}" timeout 10 "$root/bin/quillory" --version 2>&1) ||
      fail "$name: --version beside a running copy ended with $?"
    [ "$answer" = "Quillory $expected_version" ] ||
      fail "$name: --version beside a running copy said '$answer'"
  else
    cat "$tmp/$name.log" >&2
    fail "$name: the installed program made no USER.DAT in \$XDG_DATA_HOME/quillory/"
  fi
  kill $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  if [ -n "$(find "$root" -name USER.DAT)" ]; then fail "$name: USER.DAT landed in the prefix"; fi
  if [ -f "$home/data/quillory/USER.DAT" ]; then
    "$root/bin/qvrdat" check "$home/data/quillory/USER.DAT" >/dev/null ||
      fail "$name: qvrdat check of the new USER.DAT"
  fi
}

# The version the build was configured with is the one every part must name.
expected_version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$expected_version" ] || { echo "no project version in $build/CMakeCache.txt" >&2; exit 1; }

# cmake --install into a prefix the user can write (as ~/.local would be).
cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log" >&2; exit 1; }
check_tree "$tmp/prefix"
start_program "$tmp/prefix" prefix

# A build other than a Release one is never packaged.
if (cd "$tmp" && cpack -G DEB -B "$tmp/refused" --config "$build/CPackConfig.cmake") \
  >"$tmp/refused.log" 2>&1; then
  fail "cpack packaged the $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt") build"
elif ! grep -q "Release build" "$tmp/refused.log"; then
  cat "$tmp/refused.log" >&2; fail "cpack refused the normal build without saying why"
fi

# The Debian package from the Release build, unpacked into a temporary root.
started=$SECONDS
"$source_dir/scripts/package" "$release" "$tmp/package" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; exit 1; }
echo "install test: the Release build and its packages took $((SECONDS - started)) s"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$release/CMakeCache.txt" ||
  fail "the package was not made from a Release build"
deb=$(ls "$tmp"/package/quillory_*.deb)
ddeb=$(ls "$tmp"/package/quillory-dbgsym_*.ddeb 2>/dev/null) || fail "there is no dbgsym package"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on Qt"
[ "$(dpkg-deb -f "$deb" Version)" = "$expected_version" ] ||
  fail "the package's version is $(dpkg-deb -f "$deb" Version), not $expected_version"
maintainer=$(sed -n 's/^QVR_PACKAGE_MAINTAINER:STRING=//p' "$release/CMakeCache.txt")
[ -n "$maintainer" ] && [ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] ||
  fail "the package's maintainer '$(dpkg-deb -f "$deb" Maintainer)' is not '$maintainer'"
dpkg-deb -x "$deb" "$tmp/root"
grep -qx "Upstream-Contact: $maintainer" "$tmp/root/usr/share/doc/quillory/copyright" ||
  fail "the copyright file names another contact than '$maintainer'"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$tmp/root/usr/share/doc/quillory/copyright" || fail "the copyright file has no format line"
# Every program and library goes in stripped, its debug information in the dbgsym package under
# its build id.
[ -z "$ddeb" ] || dpkg-deb -x "$ddeb" "$tmp/dbgsym"
elves=0
while IFS= read -r -d '' f; do
  description=$(file -b "$f")
  [[ $description == ELF* ]] || continue
  elves=$((elves + 1))
  [[ $description == *", stripped"* ]] || fail "${f#"$tmp/root"} is not stripped"
  id=$(readelf -n "$f" | sed -n 's/^ *Build ID: //p')
  [ -s "$tmp/dbgsym/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] ||
    fail "${f#"$tmp/root"} has no debug information in the dbgsym package"
done < <(find "$tmp/root" -type f -print0)
[ $elves -ge 5 ] || fail "only $elves programs and libraries in the package"
check_tree "$tmp/root/usr"
start_program "$tmp/root/usr" package

if [ $failures -ne 0 ]; then
  echo "install test: $failures failures" >&2
  exit 1
fi
echo "install test: the prefix and the package both install and start"
