#!/usr/bin/env bash
# What the package's Release build costs the install test, as medians of paired runs
# (bench/paired.sh): the kept Release folder brought up to date (every run of the test after the
# first) against a fresh one beside the build folder, where the compiler cache hands it the normal
# build's objects (the first run); with --no-cache also a fresh one against a fresh one built
# without the cache, the cost the reuse saves.
#   bench/package/package_build.sh [-n RUNS] [--no-cache]   (after scripts/setup normal)
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
runs=3
no_cache=0
while [ $# -gt 0 ]; do
  case $1 in
    -n) runs=$2; shift 2 ;;
    --no-cache) no_cache=1; shift ;;
    *) echo "usage: $0 [-n RUNS] [--no-cache]" >&2; exit 2 ;;
  esac
done
out=$(mktemp -d "${TMPDIR:-/tmp}/quillory-package-bench.XXXXXXXX")
kept=$here/build-release
fresh=$here/build-release-bench
trap 'rm -rf "$out" "$fresh"' EXIT
pkg="'$here/scripts/package'"

"$here/scripts/package" "$kept" "$out/warm" >/dev/null 2>&1
echo "cores $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "kept_ms fresh_ms kept/fresh:"
"$here/bench/paired.sh" -n "$runs" "$pkg '$kept' '$out/kept'" \
  "rm -rf '$fresh'; $pkg '$fresh' '$out/fresh'"
if [ $no_cache -eq 1 ]; then
  echo "fresh_ms uncached_ms fresh/uncached:"
  "$here/bench/paired.sh" -n 1 "rm -rf '$fresh'; $pkg '$fresh' '$out/fresh'" \
    "rm -rf '$fresh'; CCACHE_DISABLE=1 $pkg '$fresh' '$out/uncached'"
fi
# paired.sh times a failed run too: each kind must have made its packages.
for kind in kept fresh $([ $no_cache -eq 1 ] && echo uncached); do
  ls "$out/$kind"/quillory_*.deb >/dev/null || { echo "the $kind build made no package" >&2; exit 1; }
done
