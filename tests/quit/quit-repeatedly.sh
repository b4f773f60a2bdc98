#!/usr/bin/env bash
# Quits the real program through MPRIS2 many times in a row, while a video plays and while it is
# paused; each run must end by itself with exit status 0, without a crash or a hang:
#   quit-repeatedly.sh ORBISK VIDEO [RUNS]   (with a display, X11 or Wayland)
# Runs on a private session bus of its own.
set -euo pipefail
orbisk=${1:?program}
video=${2:?video file}
runs=${3:-20}
[[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" && -n "${QUIT_TEST_BUS:-}" ]] ||
  exec env QUIT_TEST_BUS=1 dbus-run-session -- "$0" "$@"

work=$(mktemp -d)
player=
cleanup() {
  if [[ -n $player ]]; then kill -KILL "$player" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export ORBISK_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work/runtime PULSE_SERVER=unix:$work/no-sound-server

bus_name=org.mpris.MediaPlayer2.orbisk
call() {
  dbus-send --print-reply --dest=$bus_name /org/mpris/MediaPlayer2 "$@" >/dev/null 2>&1
}
status() {
  dbus-send --print-reply --dest=$bus_name /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2.Player string:PlaybackStatus 2>/dev/null | grep -o '"[A-Za-z]*"' || true
}
# Waits up to 30 s for a command to succeed.
eventually() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  return 1
}
in_status() { [[ $(status) == "\"$1\"" ]]; }
fail() {
  echo "FAILED: $*" >&2
  tail -n 20 "$work/player.log" >&2 || true
  exit 1
}

for mode in playing paused; do
  for run in $(seq "$runs"); do
    "$orbisk" "$video" >"$work/player.log" 2>&1 &
    player=$!
    eventually in_status Playing || fail "$mode run $run: the player never played"
    if [[ $mode == paused ]]; then
      call org.mpris.MediaPlayer2.Player.Pause
      eventually in_status Paused || fail "$mode run $run: the player did not pause"
    fi
    sleep 0.3  # a few frames or repaints into the window
    call org.mpris.MediaPlayer2.Quit || fail "$mode run $run: Quit was not answered"
    ended=
    for _ in $(seq 200); do
      kill -0 "$player" 2>/dev/null || { ended=1; break; }
      sleep 0.1
    done
    [[ -n $ended ]] || fail "$mode run $run: still running 20 s after Quit"
    code=0
    wait "$player" || code=$?
    player=
    ((code == 0)) || fail "$mode run $run: exit status $code"
  done
  echo "$runs quits while $mode: ok"
done
