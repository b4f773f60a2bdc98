#!/usr/bin/env bash
# The `wayland` CTest fixture, a headless weston (pixman renderer, one 1280 x 720 output):
#   weston-fixture.sh start STATEDIR        starts weston, notes its pid in STATEDIR
#   weston-fixture.sh stop STATEDIR         stops it
#   weston-fixture.sh run STATEDIR CMD...   runs CMD as a Wayland client of it
# Clients find the compositor through WAYLAND_DISPLAY, the full path of its socket, and keep their
# own XDG_RUNTIME_DIR. The compositor lets any client read the screen (weston-screenshooter).
set -euo pipefail

cmd=${1:?usage: weston-fixture.sh start|stop|run STATEDIR [CMD...]}
state=${2:?usage: weston-fixture.sh start|stop|run STATEDIR [CMD...]}
socket=$state/runtime/wayland-orbisk

stop() {
  [[ -f "$state/pid" ]] || return 0
  local pid
  read -r pid < "$state/pid" || true
  if [[ -n "${pid:-}" ]] && kill "$pid" 2>/dev/null; then
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
  fi
  rm -f "$state/pid"
}

case "$cmd" in
  start)
    stop  # one left over by an interrupted run
    rm -rf "$state/runtime"
    mkdir -p "$state"
    mkdir -m 700 "$state/runtime"
    # A plain grey desktop without panel, so that the tests find the video by its colours.
    cat > "$state/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
background-color=0xff808080
[input-method]
path=/bin/true
INI
    # Detached, with no pipe to CTest, so the setup test can end while weston runs on.
    XDG_RUNTIME_DIR=$state/runtime setsid weston --backend=headless-backend.so --use-pixman \
      --width=1280 --height=720 --socket=wayland-orbisk --config="$state/weston.ini" --idle-time=0 --debug \
      </dev/null >"$state/log" 2>&1 &
    pid=$!
    for _ in $(seq 100); do
      [[ -S "$socket" ]] && break
      kill -0 "$pid" 2>/dev/null || { cat "$state/log" >&2; exit 1; }
      sleep 0.1
    done
    [[ -S "$socket" ]] || { echo "weston did not start" >&2; kill "$pid" 2>/dev/null; exit 1; }
    echo "$pid" > "$state/pid"
    echo "weston pid $pid on WAYLAND_DISPLAY=$socket"
    ;;
  stop)
    stop
    ;;
  run)
    shift 2
    export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
    unset DISPLAY
    exec "$@"
    ;;
  *)
    echo "unknown command $cmd" >&2
    exit 2
    ;;
esac
