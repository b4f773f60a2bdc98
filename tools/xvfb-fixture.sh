#!/usr/bin/env bash
# The `display` CTest fixture:
#   xvfb-fixture.sh start STATEFILE        starts Xvfb on a free display, notes pid and display
#   xvfb-fixture.sh stop STATEFILE         stops it
#   xvfb-fixture.sh run STATEFILE CMD...   runs CMD with DISPLAY set from STATEFILE (if present)
# The display number is only known once Xvfb runs, so tests get it through `run`.
set -euo pipefail

cmd=${1:?usage: xvfb-fixture.sh start|stop|run STATEFILE [CMD...]}
state=${2:?usage: xvfb-fixture.sh start|stop|run STATEFILE [CMD...]}

stop() {
  [[ -f "$state" ]] || return 0
  local pid
  read -r pid _ < "$state" || true
  if [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$state"
}

case "$cmd" in
  start)
    stop  # one left over by an interrupted run
    mkdir -p "$(dirname "$state")"
    fd_file="$state.displayfd"
    rm -f "$fd_file"
    # Detached, with no pipe to CTest, so the setup test can end while Xvfb runs on.
    setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
      3>"$fd_file" </dev/null >"$state.log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      [[ -s "$fd_file" ]] && break
      kill -0 "$pid" 2>/dev/null || { cat "$state.log" >&2; exit 1; }
      sleep 0.1
    done
    n=$(tr -dc 0-9 < "$fd_file")
    rm -f "$fd_file"
    [[ -n "$n" ]] || { echo "Xvfb did not start" >&2; kill "$pid" 2>/dev/null; exit 1; }
    echo "$pid :$n" > "$state"
    echo "Xvfb pid $pid on DISPLAY=:$n"
    ;;
  stop)
    stop
    ;;
  run)
    shift 2
    if [[ -f "$state" ]]; then
      read -r _ display < "$state"
      export DISPLAY=$display
    fi
    exec "$@"
    ;;
  *)
    echo "unknown command $cmd" >&2
    exit 2
    ;;
esac
