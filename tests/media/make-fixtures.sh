#!/usr/bin/env bash
# Makes the media files the tests read: make-fixtures.sh OUTDIR [--bench]
# A file is made only when missing, under a temporary name renamed at the end, so an
# interrupted run leaves no half file. --bench adds the 1080p clips bench_1080p30.mp4,
# bench_1080p30_gop10.mp4 and bench_1080p30_10bit.mp4 (slow, benchmarks only).
set -euo pipefail

out=${1:?usage: make-fixtures.sh OUTDIR [--bench]}
bench=0
[[ "${2:-}" == --bench ]] && bench=1
mkdir -p "$out"
out=$(cd "$out" && pwd)
part="$out/.part$$"
trap 'rm -rf "$part"' EXIT
trap 'exit 1' INT TERM HUP
mkdir -p "$part"

ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }

# fixture NAME ARGS...: ffmpeg ARGS with the (temporary) output file appended.
fixture() {
  local name=$1; shift
  [[ -e "$out/$name" ]] && return 0
  echo "making $name" >&2
  ff "$@" "$part/$name"
  mv -f "$part/$name" "$out/$name"
}

# A moving picture with a clock; SIZE RATE SECONDS.
video() { echo "testsrc2=size=$1:rate=$2:duration=$3"; }
# A sine; FREQ RATE SECONDS (mono; -ac 2 makes it stereo).
tone() { echo "sine=frequency=$1:sample_rate=$2:duration=$3"; }

x264=(-c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25 -keyint_min 25 -sc_threshold 0)
aac=(-c:a aac -b:a 128k -ac 2)

fixture h264_aac.mp4 -f lavfi -i "$(video 320x240 25 5)" -f lavfi -i "$(tone 440 48000 5)" \
  "${x264[@]}" "${aac[@]}" -ar 48000 -movflags +faststart -shortest

fixture video_only.mp4 -f lavfi -i "$(video 320x240 25 5)" "${x264[@]}" -an

fixture hevc.mkv -f lavfi -i "$(video 320x240 25 3)" -f lavfi -i "$(tone 440 48000 3)" \
  -c:v libx265 -preset ultrafast -x265-params log-level=error -pix_fmt yuv420p "${aac[@]}" -shortest

fixture vp9_opus.webm -f lavfi -i "$(video 320x240 25 4)" -f lavfi -i "$(tone 440 48000 4)" \
  -c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 300k -c:a libopus -b:a 64k -ac 2 -shortest

fixture mpeg2.ts -f lavfi -i "$(video 320x240 25 4)" -f lavfi -i "$(tone 440 48000 4)" \
  -c:v mpeg2video -q:v 4 -c:a mp2 -b:a 128k -ac 2 -shortest -f mpegts

# A source whose clock restarts, like a broadcast or files joined end to end: mpeg2.ts twice, byte
# for byte, its times going back to the start halfway.
if [[ ! -e "$out/restarted.ts" ]]; then
  echo "making restarted.ts" >&2
  cat "$out/mpeg2.ts" "$out/mpeg2.ts" > "$part/restarted.ts"
  mv -f "$part/restarted.ts" "$out/restarted.ts"
fi

fixture theora_vorbis.ogv -f lavfi -i "$(video 320x240 25 4)" -f lavfi -i "$(tone 440 44100 4)" \
  -c:v libtheora -q:v 5 -c:a libvorbis -q:a 3 -ac 2 -shortest

fixture mpeg4_mp3.avi -f lavfi -i "$(video 320x240 25 4)" -f lavfi -i "$(tone 440 44100 4)" \
  -c:v mpeg4 -q:v 5 -c:a libmp3lame -b:a 128k -ac 2 -shortest

# Twenty seconds of a small picture (B-frames, a key frame a second) with a 440 Hz tone: enough to
# play at twice the speed for a while, and to tell a stretched tone from a resampled one.
fixture rate_440.mp4 -f lavfi -i "$(video 160x90 25 20)" -f lavfi -i "$(tone 440 48000 20)" \
  "${x264[@]}" "${aac[@]}" -ar 48000 -movflags +faststart -shortest

# A transport stream long enough to watch a live feed's clock count up: sent without a length,
# its duration is unknown.
fixture live.ts -f lavfi -i "$(video 160x90 25 20)" -f lavfi -i "$(tone 440 48000 20)" \
  -c:v mpeg2video -q:v 8 -g 25 -c:a mp2 -b:a 64k -ac 2 -shortest -f mpegts

# 10-bit 4:2:0, which the decoder hands on in 16-bit planes.
fixture h264_10bit.mkv -f lavfi -i "$(video 320x240 25 2)" -c:v libx264 -preset veryfast -pix_fmt yuv420p10le -an

# 720x576 with 64:45 pixels is 16:9 on screen.
fixture anamorphic.mkv -f lavfi -i "$(video 720x576 25 4)" -f lavfi -i "$(tone 440 48000 4)" \
  -vf setsar=64/45 "${x264[@]}" "${aac[@]}" -shortest

# Full HD at 30 frames a second, for playing in real time through the video renderer.
fixture h264_1080p30.mp4 -f lavfi -i "$(video 1920x1080 30 10)" -c:v libx264 -preset ultrafast \
  -pix_fmt yuv420p -g 60 -an -movflags +faststart

# Exact seeking: every frame shows its number N (25 a second, a key frame every 2 s, B-frames) as
# two luma levels, left mod(N,16)*16+8 and right floor(N/16)*16+8; the FLAC sound's sample n is
# (n mod 32768) - 16384, so any sample tells where it lies.
fixture exact_seek.mkv \
  -f lavfi -i "color=c=black:size=64x48:rate=25:duration=8,format=yuv420p,geq=lum='if(lt(X,W/2),mod(N,16)*16+8,floor(N/16)*16+8)':cb=128:cr=128" \
  -f lavfi -i "aevalsrc='mod(n,32768)/32768-0.5':s=48000:d=8" \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 50 -keyint_min 50 -sc_threshold 0 -crf 10 \
  -c:a flac -sample_fmt s16 -shortest

# Two hours of a tiny 16:9 picture, one frame a second, a key frame a minute: a long film for the
# seek-bar preview that encodes in seconds.
fixture long_2h.mp4 -f lavfi -i "$(video 64x36 1 7200)" -c:v libx264 -preset ultrafast -pix_fmt yuv420p \
  -g 60 -keyint_min 60 -sc_threshold 0 -an -movflags +faststart

# A phone's portrait film: stored 320x180 on its side, the left half red and the right half blue,
# its display matrix turning it a quarter counterclockwise (ffprobe: rotation=90), so that upright
# it is 180x320, blue above red.
if [[ ! -e "$out/portrait.mp4" ]]; then
  echo "making portrait.mp4" >&2
  ff -f lavfi -i "color=c=red:size=160x180:rate=25:duration=2[l];color=c=blue:size=160x180:rate=25:duration=2[r];[l][r]hstack" \
    "${x264[@]}" -an "$part/lying.mp4"
  ff -i "$part/lying.mp4" -c copy -metadata:s:v rotate=90 "$part/portrait.mp4"
  mv -f "$part/portrait.mp4" "$out/portrait.mp4"
fi

# Exactly 0.5 full scale, so the level is known: -6 dBFS.
fixture tone_1khz.wav -f lavfi -i "aevalsrc=0.5*sin(2*PI*1000*t)|0.5*sin(2*PI*1000*t):s=48000:d=3" \
  -c:a pcm_s16le

# Subtitles for tracks.mkv.
cat > "$part/rus.srt" <<'EOF'
1
00:00:00,500 --> 00:00:01,500
Первая строка

2
00:00:02,000 --> 00:00:03,000
Вторая строка

3
00:00:03,500 --> 00:00:04,500
Третья строка
EOF
cat > "$part/eng.ass" <<'EOF'
[Script Info]
ScriptType: v4.00+
PlayResX: 320
PlayResY: 240

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Default,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:00.50,0:00:01.50,Default,,0,0,0,,First line
Dialogue: 0,0:00:02.00,0:00:03.00,Default,,0,0,0,,Second line
Dialogue: 0,0:00:03.50,0:00:04.50,Default,,0,0,0,,Third line
EOF

# Audio 1: Russian 440 Hz, titled, not default; audio 2: English 1000 Hz, default, no title.
tracks=(-f lavfi -i "$(video 320x240 25 5)" -f lavfi -i "$(tone 440 48000 5)" -f lavfi -i "$(tone 1000 48000 5)" -i "$part/rus.srt" -i "$part/eng.ass"
  -map 0:v -map 1:a -map 2:a -map 3:s -map 4:s
  "${x264[@]}" "${aac[@]}" -c:s copy
  -disposition:v:0 default -metadata:s:a:0 language=rus -metadata:s:a:0 title=Русский -disposition:a:0 0
  -metadata:s:a:1 language=eng -disposition:a:1 default
  -metadata:s:s:0 language=rus -metadata:s:s:1 language=eng)
fixture tracks.mkv "${tracks[@]}"

# Audio track switching, told apart by ear: audio 1 Russian 1000 Hz, audio 2 English 440 Hz,
# flagged default; 10 s of a tiny picture.
fixture audio_tracks.mkv -f lavfi -i "$(video 64x48 25 10)" -f lavfi -i "$(tone 1000 48000 10)" \
  -f lavfi -i "$(tone 440 48000 10)" -map 0:v -map 1:a -map 2:a "${x264[@]}" -c:a aac -b:a 64k -ac 2 \
  -metadata:s:a:0 language=rus -disposition:a:0 0 -metadata:s:a:1 language=eng -disposition:a:1 default

if [[ ! -e "$out/truncated.mkv" ]]; then
  echo "making truncated.mkv" >&2
  ff "${tracks[@]}" "$part/whole.mkv"
  size=$(stat -c %s "$part/whole.mkv")
  head -c $((size * 60 / 100)) "$part/whole.mkv" > "$part/truncated.mkv"
  mv -f "$part/truncated.mkv" "$out/truncated.mkv"
fi

# The picture size changes mid-stream to one wider than any output type takes (over 16384): MJPEG
# pictures of two sizes joined without re-encoding, so the stream declares the first, 640x640.
if [[ ! -e "$out/too_wide_change.mkv" ]]; then
  echo "making too_wide_change.mkv" >&2
  mjpeg=(-c:v mjpeg -pix_fmt yuvj420p -q:v 31 -strict -1)
  ff -f lavfi -i "$(video 640x640 25 0.08)" "${mjpeg[@]}" "$part/square.mkv"
  ff -f lavfi -i "$(video 16400x16 25 0.08)" "${mjpeg[@]}" "$part/wide.mkv"
  printf "file '%s'\n" "$part/square.mkv" "$part/wide.mkv" "$part/square.mkv" > "$part/join.txt"
  ff -f concat -safe 0 -i "$part/join.txt" -c copy "$part/too_wide_change.mkv"
  mv -f "$part/too_wide_change.mkv" "$out/too_wide_change.mkv"
fi

many=(-f lavfi -i "$(video 64x48 25 2)" -f lavfi -i "$(tone 440 48000 2)" -map 0:v)
for _ in $(seq 40); do many+=(-map 1:a); done
fixture many_streams.mkv "${many[@]}" "${x264[@]}" -c:a aac -b:a 32k -ac 1

# Audio only: 2 s stereo 44.1 kHz 440 Hz.
a440=(-f lavfi -i "$(tone 440 44100 2)" -ac 2)
fixture audio.mp3 "${a440[@]}" -c:a libmp3lame -b:a 128k
fixture audio.flac "${a440[@]}" -c:a flac
fixture audio.ogg "${a440[@]}" -c:a libvorbis -q:a 3
fixture audio.opus "${a440[@]}" -c:a libopus -b:a 64k
fixture pcm_u8.wav "${a440[@]}" -c:a pcm_u8
fixture pcm_s16.wav "${a440[@]}" -c:a pcm_s16le
fixture pcm_f32_extensible.wav "${a440[@]}" -c:a pcm_f32le
fixture pcm_s16_extensible.wav -f lavfi -i "$(tone 440 44100 2)" -af "pan=5.1|c0=c0|c1=c0|c2=c0|c3=c0|c4=c0|c5=c0" \
  -c:a pcm_s16le

# Songs: an mp3 with tags and a red embedded cover (an attached picture), and a folder holding a
# flac with tags and a blue Cover.JPG beside it.
fixture cover_red.png -f lavfi -i "color=c=red:size=300x300" -frames:v 1
fixture song_tagged.mp3 -f lavfi -i "$(tone 440 44100 6)" -i "$out/cover_red.png" -map 0:a -map 1:v \
  -c:a libmp3lame -b:a 128k -c:v copy -disposition:v attached_pic -id3v2_version 3 \
  -metadata title="Morning Song" -metadata artist="The Testers" -metadata album="Fixtures One"
if [[ ! -e "$out/song_folder/Song.flac" ]]; then
  echo "making song_folder" >&2
  mkdir -p "$part/song_folder" "$out/song_folder"
  ff -f lavfi -i "color=c=blue:size=200x200" -frames:v 1 "$part/song_folder/Cover.JPG"
  ff -f lavfi -i "$(tone 440 44100 6)" -ac 2 -c:a flac -metadata title="Evening Song" \
    -metadata artist="The Folder Band" -metadata album="Beside" "$part/song_folder/Song.flac"
  mv -f "$part/song_folder/Cover.JPG" "$out/song_folder/Cover.JPG"
  mv -f "$part/song_folder/Song.flac" "$out/song_folder/Song.flac"
fi

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# ffmpeg writes WAVE_FORMAT_EXTENSIBLE above 16 bits; these get a plain WAVEFORMATEX header
# (tag 1 PCM or 3 IEEE float) around ffmpeg's raw samples. plain_wav NAME TAG BITS RAWFORMAT
plain_wav() {
  local name=$1 tag=$2 bits=$3 raw=$4
  [[ -e "$out/$name" ]] && return 0
  echo "making $name" >&2
  ff "${a440[@]}" -f "$raw" "$part/$name.raw"
  local size rate=44100 ch=2 align=$((2 * bits / 8))
  size=$(stat -c %s "$part/$name.raw")
  {
    printf RIFF; le32 $((38 + 12 + 8 + size)); printf WAVE
    printf 'fmt '; le32 18; le16 "$tag"; le16 $ch; le32 $rate; le32 $((rate * align))
    le16 $align; le16 "$bits"; le16 0
    printf fact; le32 4; le32 $((size / align))
    printf data; le32 "$size"
    cat "$part/$name.raw"
  } > "$part/$name"
  mv -f "$part/$name" "$out/$name"
}
plain_wav pcm_s24.wav 1 24 s24le
plain_wav pcm_s32.wav 1 32 s32le
plain_wav pcm_f32.wav 3 32 f32le

if ((bench)); then
  fixture bench_1080p30.mp4 -f lavfi -i "$(video 1920x1080 30 30)" -f lavfi -i "$(tone 440 48000 30)" \
    -c:v libx264 -preset medium -pix_fmt yuv420p -g 60 -keyint_min 60 -sc_threshold 0 \
    "${aac[@]}" -ar 48000 -movflags +faststart -shortest
  # The same with a key frame every 10 s: the worst case of an exact seek.
  fixture bench_1080p30_gop10.mp4 -f lavfi -i "$(video 1920x1080 30 30)" -f lavfi -i "$(tone 440 48000 30)" \
    -c:v libx264 -preset medium -pix_fmt yuv420p -g 300 -keyint_min 300 -sc_threshold 0 \
    "${aac[@]}" -ar 48000 -movflags +faststart -shortest
  # The first clip in 10 bits, as HDR and anime releases come.
  fixture bench_1080p30_10bit.mp4 -f lavfi -i "$(video 1920x1080 30 30)" -f lavfi -i "$(tone 440 48000 30)" \
    -c:v libx264 -preset medium -pix_fmt yuv420p10le -g 60 -keyint_min 60 -sc_threshold 0 \
    "${aac[@]}" -ar 48000 -movflags +faststart -shortest
fi

# shellcheck source=tests/media/subtitle-fixtures.sh
source "$(dirname "${BASH_SOURCE[0]}")/subtitle-fixtures.sh"

[[ -e "$out/not_media.mkv" ]] || echo "This is a text file, not a media file." > "$out/not_media.mkv"

# Check: every file is there and ffprobe reads it as expected.
fail=0
# check NAME ENTRIES EXPECTED [sort]: the values, one per word; a transport stream lists its
# streams twice (in its program too), so "sort" as the 4th argument sorts and dedupes them.
check() {
  local got sort=cat
  [[ "${4:-}" == sort ]] && sort="sort -u"
  got=$(ffprobe -v error -show_entries "$2" -of default=nw=1:nk=1 "$out/$1" 2>&1 | $sort | tr '\n' ' ') || true
  if [[ "${got% }" != "$3" ]]; then
    echo "FIXTURE BAD: $1: expected '$3', ffprobe says '${got% }'" >&2
    fail=1
  fi
}
wav_tag() { od -An -tx1 -j20 -N2 "$out/$1" | tr -d ' '; }
check_tag() {  # check_tag NAME HEX(little-endian bytes)
  local got
  got=$(wav_tag "$1" 2>/dev/null) || true
  [[ "$got" == "$2" ]] || { echo "FIXTURE BAD: $1: format tag bytes $got, expected $2" >&2; fail=1; }
}

check h264_aac.mp4 stream=codec_name,width,height "h264 320 240 aac"
check video_only.mp4 stream=codec_name "h264"
check hevc.mkv stream=codec_name "hevc aac"
check vp9_opus.webm stream=codec_name "vp9 opus"
check mpeg2.ts stream=codec_name "mp2 mpeg2video" sort
check restarted.ts stream=codec_name "mp2 mpeg2video" sort
check theora_vorbis.ogv stream=codec_name "theora vorbis"
check mpeg4_mp3.avi stream=codec_name "mpeg4 mp3"
check live.ts stream=codec_name "mp2 mpeg2video" sort
check h264_10bit.mkv stream=codec_name,pix_fmt "h264 yuv420p10le"
check anamorphic.mkv stream=codec_name,sample_aspect_ratio,display_aspect_ratio "h264 64:45 16:9 aac"
check h264_1080p30.mp4 stream=codec_name,width,height,r_frame_rate "h264 1920 1080 30/1"
check too_wide_change.mkv stream=codec_name,width,height "mjpeg 640 640"
check long_2h.mp4 stream=codec_name,width,height,duration "h264 64 36 7200.000000"
check portrait.mp4 stream=codec_name,width,height:stream_side_data=rotation "h264 320 180 90"
check tone_1khz.wav stream=codec_name,sample_rate,channels "pcm_s16le 48000 2"
check tracks.mkv stream=codec_name:stream_disposition=default:stream_tags=language \
  "h264 1 aac 0 rus aac 1 eng subrip 0 rus ass 0 eng"
check tracks.mkv stream=index:stream_tags=title "0 1 Русский 2 3 4"
check audio_tracks.mkv stream=codec_name:stream_disposition=default:stream_tags=language \
  "h264 0 aac 0 rus aac 1 eng"
check many_streams.mkv format=nb_streams "41"
check subtitles.mkv stream=codec_name:stream_disposition=default "h264 0 ass 1 subrip 0 ttf 0"
check film.mkv stream=codec_name "h264"
check long_line.mkv stream=codec_name:stream_disposition=default "h264 0 aac 0 aac 0 subrip 1"
check pgs.mkv stream=codec_name "h264 hdmv_pgs_subtitle"
check dvb.ts stream=codec_name:stream_disposition=default "0 dvb_subtitle h264" sort
check dvd.mkv stream=codec_name:stream_disposition=default "h264 0 dvd_subtitle 1"
check red.idx stream=codec_name,width,height "dvd_subtitle 320 240"
check mov_text.mp4 stream=codec_name:stream_disposition=default "h264 1 mov_text 1"
check unknown_then_default.mkv stream=codec_name:stream_disposition=default "h264 0 unknown 0 subrip 0 subrip 1"
check audio.mp3 stream=codec_name,sample_rate,channels "mp3 44100 2"
check audio.flac stream=codec_name,sample_rate,channels "flac 44100 2"
check audio.ogg stream=codec_name,sample_rate,channels "vorbis 44100 2"
check audio.opus stream=codec_name,channels "opus 2"
check song_tagged.mp3 stream=codec_name:stream_disposition=attached_pic "mp3 0 png 1"
check song_folder/Song.flac format_tags=artist "The Folder Band"
for f in u8 s16 s24 s32 f32; do
  le=le; [[ $f == u8 ]] && le=
  check pcm_$f.wav stream=codec_name,sample_rate,channels "pcm_$f$le 44100 2"
done
check pcm_s16_extensible.wav stream=codec_name,channels "pcm_s16le 6"
check pcm_f32_extensible.wav stream=codec_name,channels "pcm_f32le 2"
check_tag pcm_u8.wav 0100
check_tag pcm_s16.wav 0100
check_tag pcm_s24.wav 0100
check_tag pcm_s32.wav 0100
check_tag pcm_f32.wav 0300
check_tag pcm_s16_extensible.wav feff
check_tag pcm_f32_extensible.wav feff
if ((bench)); then
  check bench_1080p30.mp4 stream=codec_name,width,height "h264 1920 1080 aac"
  check bench_1080p30_gop10.mp4 stream=codec_name,width,height "h264 1920 1080 aac"
fi
for f in truncated.mkv not_media.mkv; do
  [[ -s "$out/$f" ]] || { echo "FIXTURE BAD: $f missing" >&2; fail=1; }
done
if ((fail)); then
  echo "make-fixtures: some fixtures are wrong (see above)" >&2
  exit 1
fi
echo "fixtures ready in $out"
