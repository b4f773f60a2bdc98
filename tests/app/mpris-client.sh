#!/usr/bin/env bash
# The real program driven by a real MPRIS2 client (playerctl) on a private session bus: xesam:url
# is a URI, OpenUri plays a stream address, seeks of any size land where they should, a song's
# tags and cover (embedded, or a picture beside it) reach the metadata, the speed is set and read.
#   mpris-client.sh ORBISK SERVE_FILE FIXTURES   (inside dbus-run-session, with DISPLAY set)
set -euo pipefail
# shellcheck source=tests/app/program-run.sh
source "$(dirname "${BASH_SOURCE[0]}")/program-run.sh"
export XDG_CACHE_HOME=$work/cache  # where the player writes the covers it names in mpris:artUrl
eventually() {
  for _ in $(seq 200); do "$@" && return 0; sleep 0.1; done
  return 1
}
ctl() { playerctl --player=orbisk "$@" 2>/dev/null; }
url_is() { [ "$(ctl metadata xesam:url)" = "$1" ]; }
playing() { [ "$(ctl status)" = Playing ]; }
# Whole seconds of the position.
position() { ctl position | cut -d. -f1; }
position_below() { local p; p=$(position) && [ -n "$p" ] && [ "$p" -lt "$1" ]; }
position_above() { local p; p=$(position) && [ -n "$p" ] && [ "$p" -gt "$1" ]; }

# A name that must be percent-encoded in a URI.
ln -s "$fixtures/long_2h.mp4" "$work/Фильм 1.mp4"
"$orbisk" "$work/Фильм 1.mp4" "$fixtures/h264_aac.mp4" >"$work/player.log" 2>&1 &
pids+=($!)
expected="file://$work/%D0%A4%D0%B8%D0%BB%D1%8C%D0%BC%201.mp4"
eventually url_is "$expected" || fail "xesam:url is '$(ctl metadata xesam:url)', not $expected"
eventually playing || fail "the first entry does not play"

# The speed, which playerctl does not reach: written and read back as the property, clamped to
# what the player offers, and kept for the next entry.
rate_property() {
  dbus-send --session --print-reply=literal --dest=org.mpris.MediaPlayer2.orbisk /org/mpris/MediaPlayer2 \
    org.freedesktop.DBus.Properties."$1" string:org.mpris.MediaPlayer2.Player string:Rate "${@:2}" 2>/dev/null
}
rate_is() { [ "$(rate_property Get | awk '{print $NF}')" = "$1" ]; }
for pair in 1.5:1.5 9:4 0.1:0.25 2:2; do
  rate_property Set variant:double:"${pair%%:*}" >/dev/null || fail "Rate could not be set to ${pair%%:*}"
  eventually rate_is "${pair##*:}" || fail "Rate set to ${pair%%:*} reads $(rate_property Get), not ${pair##*:}"
done

ctl position 3600
eventually position_above 3500 || fail "the absolute position was not taken: $(position)"
# 3,000,000 s back: far beyond what fits 32 bits of milliseconds.
ctl position 3000000-
eventually position_below 60 || fail "a large backward seek did not reach the start: $(position)"
ctl position 3000000+
eventually url_is "file://$fixtures/h264_aac.mp4" || fail "a seek past the end did not go to the next entry"
rate_is 2 || fail "the next entry plays at $(rate_property Get), not at the speed chosen before"
rate_property Set variant:double:1 >/dev/null

coproc SERVER { exec "$serve_file" "$fixtures/vp9_opus.webm"; }
pids+=($SERVER_PID)
read -r base <&"${SERVER[0]}"
stream="$base/live/stream.webm"
ctl open "$stream" || fail "playerctl open failed"
eventually url_is "$stream" || fail "OpenUri of $stream: xesam:url is '$(ctl metadata xesam:url)'"
eventually playing || fail "the opened stream does not play"
[ "$(ctl metadata xesam:title)" = stream.webm ] || fail "the stream's title is '$(ctl metadata xesam:title)'"
# Any client may name a special file: a FIFO as a playlist neither stalls nor changes the player.
mkfifo "$work/fifo.m3u"
ctl open "file://$work/fifo.m3u" || fail "playerctl open of the FIFO failed"
sleep 1
timeout 5 playerctl --player=orbisk status >/dev/null || fail "the player stopped answering after the FIFO"
url_is "$stream" || fail "the FIFO changed what plays"

# Songs: artist, album and the cover's copy in the cache folder, named by its content.
song_is() {
  [ "$(ctl metadata xesam:title)" = "$1" ] && [ "$(ctl metadata xesam:artist)" = "$2" ] &&
    [ "$(ctl metadata xesam:album)" = "$3" ] && [ -n "$(ctl metadata mpris:artUrl)" ]
}
cover_is() {  # cover_is PICTURE: the artUrl's file holds these bytes
  local art
  art=$(ctl metadata mpris:artUrl)
  [[ "$art" == "file://$work/cache/orbisk/"* ]] || fail "mpris:artUrl '$art' is not in the cache folder"
  cmp -s "${art#file://}" "$1" || fail "the cached cover ${art#file://} differs from $1"
}
ctl open "file://$fixtures/song_tagged.mp3" || fail "playerctl open of the song failed"
eventually song_is "Morning Song" "The Testers" "Fixtures One" ||
  fail "the song's metadata: $(ctl metadata --format '{{title}} / {{artist}} / {{album}} / {{mpris:artUrl}}')"
ffmpeg -nostdin -v error -i "$fixtures/song_tagged.mp3" -map 0:v -c copy -f image2 "$work/embedded.png"
cover_is "$work/embedded.png"
ctl open "file://$fixtures/song_folder/Song.flac" || fail "playerctl open of the folder's song failed"
eventually song_is "Evening Song" "The Folder Band" "Beside" || fail "the folder song's metadata"
cover_is "$fixtures/song_folder/Cover.JPG"
echo "mpris client: ok"
