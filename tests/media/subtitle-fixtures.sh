# Subtitle fixtures, sourced by make-fixtures.sh (uses its fixture, ff, $part and $out).
# Everything is drawn over black video, so that a subtitle's pixels are easy to find: red is the
# ASS track and the bitmap picture (PGS, DVB, DVD, VobSub), green the SubRip track, white the side
# files and the MP4 timed text.

# A 4:3 picture: in a 16:9 window it is letterboxed, with bars left and right.
subs_video=(-f lavfi -i "color=c=black:size=320x240:rate=25:duration=6")

# ASS, default: a solid red box at the bottom from 0.5 s to 2 s, at the top from 2.5 s to 6 s.
cat > "$part/red.ass" <<'ASS'
[Script Info]
ScriptType: v4.00+
PlayResX: 320
PlayResY: 240

[V4+ Styles]
Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding
Style: Box,DejaVu Sans,40,&H000000FF,&H000000FF,&H000000FF,&H000000FF,1,0,0,0,100,100,0,0,3,6,0,2,10,10,10,1

[Events]
Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text
Dialogue: 0,0:00:00.50,0:00:02.00,Box,,0,0,0,,MMMM
Dialogue: 0,0:00:02.50,0:00:06.00,Box,,0,0,0,,{\an8}MMMM
ASS
# SubRip, not default: green text from 0.5 s to 6 s.
cat > "$part/green.srt" <<'SRT'
1
00:00:00,500 --> 00:00:06,000
<font color="#00FF00">ЖЖЖЖ</font>
SRT
# It carries the font of its ASS track as an attachment, as Matroska files do.
fixture subtitles.mkv "${subs_video[@]}" -i "$part/red.ass" -i "$part/green.srt" -map 0:v -map 1:s -map 2:s \
  -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25 -c:s copy \
  -metadata:s:s:0 language=eng -disposition:s:0 default -metadata:s:s:1 language=rus -disposition:s:1 0 \
  -attach /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -metadata:s:t:0 mimetype=application/x-truetype-font

# One long SubRip line, green, from 1 s to 20 s, over 24 s of video with two audio tracks: a seek
# to 10 s lands clusters after the line's only packet.
cat > "$part/long.srt" <<'SRT'
1
00:00:01,000 --> 00:00:20,000
<font color="#00FF00">ЖЖЖЖ</font>
SRT
fixture long_line.mkv -f lavfi -i "color=c=black:size=320x240:rate=25:duration=24" \
  -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=24" -f lavfi -i "sine=frequency=1000:sample_rate=48000:duration=24" \
  -i "$part/long.srt" -map 0:v -map 1:a -map 2:a -map 3:s -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25 \
  -c:a aac -b:a 64k -c:s copy -disposition:s:0 default

# A medium without subtitles and its side files: the same Russian lines in UTF-8 (plain, with a
# byte order mark, in UTF-16) and in Windows-1251, white, from 0.5 s to 6 s.
fixture film.mkv "${subs_video[@]}" -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25
side_text='1
00:00:00,500 --> 00:00:06,000
Съешь же ещё этих мягких
французских булок, да выпей чаю.
'
side_file() {  # side_file NAME: the text on stdin becomes NAME (read in any case: no broken pipe)
  cat > "$part/side.tmp"
  [[ -e "$out/$1" ]] || mv -f "$part/side.tmp" "$out/$1"
}
printf '%s' "$side_text" | side_file film.srt
printf '%s' "$side_text" | iconv -f UTF-8 -t WINDOWS-1251 | side_file film.rus.srt
{ printf '\xEF\xBB\xBF'; printf '%s' "$side_text"; } | side_file film.bom.srt
{ printf '\xFF\xFE'; printf '%s' "$side_text" | iconv -f UTF-8 -t UTF-16LE; } | side_file film.utf16.srt
# Not film.mkv's by name: dropped on the window in the tests.
printf '%s' "$side_text" | side_file other.srt
printf 'not a subtitle file\n' | side_file broken.srt

# PGS: the ffmpeg tool cannot make bitmap subtitles, so the .sup is written here: a 160 x 40 red
# block at (80, 180) of a 320 x 240 canvas, from 0.5 s until a clearing display set at 2.5 s.
be16() { printf "\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 & 255)))"; }
be32() { be16 $(($1 >> 16 & 65535)); be16 $(($1 & 65535)); }
pgs_segment() {  # pgs_segment PTS90K TYPE PAYLOADFILE
  printf PG; be32 "$1"; be32 0; printf "\\x$2"; be16 "$(stat -c %s "$3")"; cat "$3"
}
write_pgs() {
  local p="$part/pgs" w=160 h=40
  mkdir -p "$p"
  { be16 320; be16 240; printf '\x10'; be16 0; printf '\x80\x00\x00\x01'; be16 0; printf '\x00\x00'; be16 80; be16 180; } > "$p/pcs1"
  { printf '\x01\x00'; be16 80; be16 180; be16 $w; be16 $h; } > "$p/wds"
  printf '\x00\x00\x01\x51\xF0\x5A\xFF' > "$p/pds"  # entry 1: Y 81, Cr 240, Cb 90 (red), opaque
  for ((i = 0; i < h; i++)); do printf '\x00\xC0\xA0\x01\x00\x00'; done > "$p/rle"  # 160 of colour 1, end of line
  # object 0, version 0, first and last part, a 3-byte length (the size and the RLE data)
  { be16 0; printf '\x00\xC0\x00'; be16 $(($(stat -c %s "$p/rle") + 4)); be16 $w; be16 $h; cat "$p/rle"; } > "$p/ods"
  { be16 320; be16 240; printf '\x10'; be16 1; printf '\x00\x00\x00\x00'; } > "$p/pcs2"
  : > "$p/end"
  {
    pgs_segment 45000 16 "$p/pcs1"; pgs_segment 45000 17 "$p/wds"; pgs_segment 45000 14 "$p/pds"
    pgs_segment 45000 15 "$p/ods"; pgs_segment 45000 80 "$p/end"
    pgs_segment 225000 16 "$p/pcs2"; pgs_segment 225000 17 "$p/wds"; pgs_segment 225000 80 "$p/end"
  } > "$part/red.sup"
}
# Made from the .sup: pgs.mkv and the other bitmap formats below.
for name in pgs.mkv dvb.ts dvd.mkv red.idx red.sub; do
  [[ -e "$out/$name" ]] || { write_pgs; break; }
done
[[ $bench == 0 || -e "$out/bench_pgs_1080p.mkv" || -e "$part/red.sup" ]] || write_pgs
fixture pgs.mkv "${subs_video[@]}" -copyts -i "$part/red.sup" -map 0:v -map 1:s -c:v libx264 -preset veryfast \
  -pix_fmt yuv420p -g 25 -c:s copy -disposition:s:0 default

# The same red block as DVD subtitles in Matroska and as DVB subtitles in a transport stream,
# re-encoded from the PGS picture; the clearing display set gives the picture its end (2.5 s).
# In the transport stream the block comes at 0 s, until 2 s: a seek there finds no earlier
# subtitle packet (no index to look back in), so only a line from the start is shown when cued.
from_pgs=(-fix_sub_duration -copyts -i "$part/red.sup" -map 0:v -map 1:s -c:v libx264 -preset veryfast
  -pix_fmt yuv420p -g 25)
fixture dvd.mkv "${subs_video[@]}" "${from_pgs[@]}" -c:s dvdsub -disposition:s:0 default
# (a transport stream has no default flag)
fixture dvb.ts "${subs_video[@]}" -itsoffset -0.5 "${from_pgs[@]}" -c:s dvbsub -f mpegts
# A VobSub pair beside no medium of its name (red.idx, red.sub): the pictures are an MPEG program
# stream, the index a text file naming their palette, size and each picture's time and place.
if [[ ! -e "$out/red.idx" || ! -e "$out/red.sub" ]]; then
  echo "making red.idx and red.sub" >&2
  palette="000000, ff0000, 00ff00, 0000ff, ffffff, 808080, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000, 000000"
  ff -fix_sub_duration -copyts -i "$part/red.sup" -map 0:s -c:s dvdsub -palette "$palette" -f vob "$part/red.sub"
  printf '# VobSub index file, v7 (do not modify this line!)\nsize: 320x240\npalette: %s\n\nid: en, index: 0\ntimestamp: 00:00:00:500, filepos: 000000000\n' \
    "$palette" > "$part/red.idx"
  mv -f "$part/red.sub" "$out/red.sub"
  mv -f "$part/red.idx" "$out/red.idx"
fi

# MP4 timed text: a white line at the bottom from 0.5 s to 2.5 s.
cat > "$part/white.srt" <<'SRT'
1
00:00:00,500 --> 00:00:02,500
MMMM
SRT
fixture mov_text.mp4 "${subs_video[@]}" -i "$part/white.srt" -map 0:v -map 1:s -c:v libx264 -preset veryfast \
  -pix_fmt yuv420p -g 25 -c:s mov_text -disposition:s:0 default

# The default track comes after a subtitle track of an unknown codec (its codec name made unknown
# in the file): the splitter cannot play that one, so it lists one subtitle track fewer than the
# medium has.
if [[ ! -e "$out/unknown_then_default.mkv" ]]; then
  echo "making unknown_then_default.mkv" >&2
  ff "${subs_video[@]}" -i "$part/green.srt" -i "$part/green.srt" -i "$part/green.srt" -map 0:v -map 1:s -map 2:s \
    -map 3:s -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 25 -c:s copy -disposition:s:0 0 -disposition:s:1 0 \
    -disposition:s:2 default "$part/known.mkv"
  perl -0777 -pe 's{S_TEXT/UTF8}{S_TEXT/NONE}' "$part/known.mkv" > "$part/unknown_then_default.mkv"
  mv -f "$part/unknown_then_default.mkv" "$out/unknown_then_default.mkv"
fi

# Benchmarks: 20 s of 1080p at 30 frames a second with a busy ASS track (three styled lines and a
# moving karaoke line at every moment) and with the PGS picture.
if ((bench)); then
  {
    printf '[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n[V4+ Styles]\n'
    printf 'Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n'
    printf 'Style: Main,DejaVu Sans,64,&H00FFFFFF,&H0000FFFF,&H00000000,&H80000000,0,0,0,0,100,100,0,0,1,3,2,2,40,40,60,1\n'
    printf 'Style: Sign,DejaVu Serif,48,&H0000FFFF,&H000000FF,&H00400000,&H00000000,1,1,0,0,100,100,2,0,1,2,0,8,40,40,40,1\n\n'
    printf '[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n'
    for ((s = 0; s < 20; s += 2)); do
      t0=$(printf '0:00:%02d.00' $s) t1=$(printf '0:00:%02d.00' $((s + 2)))
      printf 'Dialogue: 0,%s,%s,Main,,0,0,0,,Line %d at the bottom, in white\\Nwith a second row of words\n' "$t0" "$t1" $s
      printf 'Dialogue: 0,%s,%s,Sign,,0,0,0,,A yellow sign at the top %d\n' "$t0" "$t1" $s
      printf 'Dialogue: 0,%s,%s,Main,,0,0,0,,{\\an4\\fs40\\c&H00FF80&}A green note on the left\n' "$t0" "$t1"
      printf 'Dialogue: 1,%s,%s,Sign,,0,0,0,,{\\move(200,500,1700,600)\\k50}Mov{\\k50}ing {\\k50}ka{\\k50}ra{\\k50}o{\\k50}ke\n' "$t0" "$t1"
    done
  } > "$part/busy.ass"
  fixture bench_subtitles_1080p.mkv -f lavfi -i "$(video 1920x1080 30 20)" -i "$part/busy.ass" -map 0:v -map 1:s \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 60 -c:s copy -disposition:s:0 default
  fixture bench_pgs_1080p.mkv -f lavfi -i "$(video 1920x1080 30 20)" -copyts -i "$part/red.sup" -map 0:v -map 1:s \
    -c:v libx264 -preset veryfast -pix_fmt yuv420p -g 60 -c:s copy -disposition:s:0 default
fi
