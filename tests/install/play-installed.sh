#!/usr/bin/env bash
# The installed program plays a file with the filter modules of its own tree, not the build
# folder's, and writes nothing into that tree; its system-wide association repair names the
# installed program.
#   play-installed.sh ROOT LIBDIR FIXTURES   (ROOT: DESTDIR + prefix; inside dbus-run-session,
#                                            with DISPLAY set)
set -euo pipefail
root=${1:?installed tree}
libdir=${2:?library folder below the prefix}
fixtures=${3:?fixtures folder}
orbisk=$root/bin/orbisk
modules=$root/$libdir/orbisk/Filters

work=$(mktemp -d)
pid=
cleanup() {
  [[ -z "$pid" ]] || kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export ORBISK_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data \
       XDG_CONFIG_HOME=$work/xdg-config PULSE_SERVER=unix:$work/no-sound-server

fail() { echo "FAILED: $*" >&2; cat "$work/player.log" >&2 2>/dev/null || true; exit 1; }
property() {
  dbus-send --print-reply --dest=org.mpris.MediaPlayer2.orbisk /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties.Get string:org.mpris.MediaPlayer2.Player "string:$1" 2>/dev/null || true
}
plays() { property PlaybackStatus | grep -q '"Playing"' && property Metadata | grep -q video_only.mp4; }
eventually() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  return 1
}

touch "$work/before-start"
"$orbisk" "$fixtures/video_only.mp4" >"$work/player.log" 2>&1 &
pid=$!
eventually plays || fail "the installed program does not play the file"
for module in LAVSplitter.ax LAVVideo.ax; do
  grep -qF "$modules/$module" "/proc/$pid/maps" || fail "$module is not loaded from $modules"
done
if grep -F ".ax" "/proc/$pid/maps" | grep -vqF "$modules/"; then
  fail "modules from elsewhere are loaded: $(grep -F .ax "/proc/$pid/maps" | grep -vF "$modules/")"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=
written=$(find "$root" -newer "$work/before-start")
[[ -z "$written" ]] || fail "the program wrote into its installed tree: $written"

# The repair writes the machine-wide associations into empty system folders of a private mount
# namespace, as root (mapped when the test is not). It names only a program that root alone can
# change: in a tree below a folder others may change (a checkout in /tmp) it must refuse instead.
root_safe=yes
path=$orbisk
while [[ "$path" != / ]]; do
  read -r owner mode < <(stat -c '%u %a' "$path")
  if [[ "$owner" != 0 ]] || (( 8#$mode & 8#022 )); then root_safe=; fi
  path=$(dirname "$path")
done
unshare=(unshare --mount)
[[ "$(id -u)" == 0 ]] || unshare+=(--map-root-user)
repaired=yes
"${unshare[@]}" bash -c 'mount -t tmpfs none /usr/local/share && mount -t tmpfs none /etc/xdg &&
  timeout 30 "$1" -REGREPAIR mkv && cat /usr/local/share/applications/Orbisk.Video.desktop' \
  repair "$orbisk" >"$work/repair.txt" 2>&1 || repaired=
if [[ -n "$root_safe" ]]; then
  [[ -n "$repaired" ]] || fail "the repair run failed: $(cat "$work/repair.txt")"
  grep -qxF "Exec=$orbisk %F" "$work/repair.txt" ||
    fail "the repaired entry does not start the installed program: $(cat "$work/repair.txt")"
else
  [[ -z "$repaired" ]] && grep -qF "refusing the system-wide associations" "$work/repair.txt" ||
    fail "the repair of a program others may change did not refuse: $(cat "$work/repair.txt")"
fi
echo "installed program: ok"
