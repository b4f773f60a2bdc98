#!/usr/bin/env bash
# Test launcher of the D-Bus tests: runs the test program on a private session bus of its own
# (dbus-run-session starts the bus before and stops it after). Listing the tests needs no bus.
set -euo pipefail
for arg in "$@"; do
  [[ "$arg" == --gtest_list_tests ]] && exec "$@"
done
exec dbus-run-session -- "$@"
