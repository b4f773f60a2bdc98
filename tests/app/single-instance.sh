#!/usr/bin/env bash
# Two starts of the real program on one display and one session bus: the second hands its files to
# the first and ends (a relative path as meant in the second's folder, a stream address as it is);
# the first's MPRIS2 interface tells what it plays.
#   single-instance.sh ORBISK SERVE_FILE FIXTURES   (inside dbus-run-session, with DISPLAY set)
set -euo pipefail
# shellcheck source=tests/app/program-run.sh
source "$(dirname "${BASH_SOURCE[0]}")/program-run.sh"
bus_name=org.mpris.MediaPlayer2.orbisk
property() {
  dbus-send --print-reply --dest=$bus_name /org/mpris/MediaPlayer2 org.freedesktop.DBus.Properties.Get \
    string:org.mpris.MediaPlayer2.Player "string:$1" 2>/dev/null || true
}
# Waits up to 20 s for a command to succeed.
eventually() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  return 1
}
has_player() { dbus-send --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:$bus_name | grep -q "boolean true"; }
no_player() { ! has_player; }
plays() { property Metadata | grep -q "$1"; }
start_first() {
  "$orbisk" >"$work/first.log" 2>&1 &
  pids+=($!)
  eventually has_player || fail "the first start shows no player on the bus"
}
second() { timeout 30 "$orbisk" "$@" >>"$work/second.log" 2>&1; }
# The repair run writes the machine-wide associations: it gets empty system folders of its own in
# a private mount namespace, so the test leaves the machine as it was. It names only a program that
# root alone can change: /opt/orbisk is a copy in a folder of the namespace's root.
#   repair_run PROGRAM ARGS...
# Ends with 0 when the run ended with 0 and made our entry the system's default for .mkv, with 3
# when it was refused and wrote nothing, else with 1.
repair_run() {
  local unshare=(unshare --mount)
  [ "$(id -u)" = 0 ] || unshare+=(--map-root-user)
  "${unshare[@]}" bash -c '
    mount -t tmpfs none /usr/local/share && mount -t tmpfs none /etc/xdg &&
      mount -t tmpfs -o mode=755 none /opt && cp "$0" /opt/orbisk || exit 1
    status=0; timeout 30 "$1" -REGREPAIR "${@:2}" || status=$?
    if [ $status = 0 ]; then grep -q "^video/x-matroska=Orbisk.Video.desktop" /etc/xdg/mimeapps.list || exit 1
    elif [ -z "$(ls -A /usr/local/share)$(ls -A /etc/xdg)" ]; then exit 3
    else exit 1; fi' "$orbisk" "$@" >>"$work/second.log" 2>&1
}

start_first
first=${pids[-1]}

second "$fixtures/h264_1080p30.mp4" || fail "the second start did not end with 0"
eventually plays h264_1080p30.mp4 || fail "the first does not play the forwarded file"
kill -0 "$first" || fail "the first instance ended"

second || fail "a start without arguments did not end with 0"
plays h264_1080p30.mp4 || fail "a start without arguments changed what plays"

mkdir -m 777 "$work/shared"
cp "$orbisk" "$work/shared/orbisk"
status=0; repair_run "$work/shared/orbisk" "$fixtures/video_only.mp4" mkv || status=$?
[ $status = 3 ] || fail "the repair run of a program in a folder every user can write to was not refused"
# Without root the host's folders above /opt belong to no one the namespace knows: refused too.
[ "$(id -u)" = 0 ] && expected=0 || expected=3
status=0; repair_run /opt/orbisk "$fixtures/video_only.mp4" mkv || status=$?
[ $status = $expected ] || fail "the repair run of /opt/orbisk ended with $status, not $expected"
sleep 1
plays h264_1080p30.mp4 || fail "the repair run reached the first instance"

# The first runs elsewhere: the second's relative path is resolved in the second's folder.
[ "$(pwd -P)" != "$(cd "$fixtures" && pwd -P)" ] || fail "the test runs in the fixtures folder"
(cd "$fixtures" && second audio.ogg) || fail "the start with a relative path did not end with 0"
eventually plays "file://$fixtures/audio.ogg" || fail "the first does not play the second's audio.ogg"

coproc SERVER { exec "$serve_file" "$fixtures/vp9_opus.webm"; }
pids+=($SERVER_PID)
read -r base <&"${SERVER[0]}"
second "$base/forwarded.webm" || fail "the start with an address did not end with 0"
eventually plays "$base/forwarded.webm" || fail "the first does not play the forwarded address"

# A first instance that dies leaves nothing that keeps the next from starting.
kill -KILL "$first"
wait "$first" 2>/dev/null || true
eventually no_player || fail "the dead player stays on the bus"
start_first
second "$fixtures/video_only.mp4" || fail "forwarding to the new first failed"
eventually plays video_only.mp4 || fail "the new first does not play the forwarded file"
echo "single instance: ok"
