#!/usr/bin/env bash
# Runs a test program on an Xvfb of its own, 5760 x 1080, which the tests split into up to three
# RandR monitors:  private-display.sh PROGRAM ARGS...
# Listing the tests needs no display.
set -euo pipefail

for arg in "$@"; do
  [[ $arg == --gtest_list_tests ]] && exec "$@"
done

dir=$(mktemp -d)
xvfb=
cleanup() {
  if [[ -n $xvfb ]]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$dir"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 5760x1080x24 -nolisten tcp -noreset 3>"$dir/display" </dev/null >"$dir/log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [[ -s $dir/display ]] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$dir/log" >&2; exit 1; }
  sleep 0.1
done
n=$(tr -dc 0-9 < "$dir/display")
[[ -n $n ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$n QT_QPA_PLATFORM=xcb
"$@"
