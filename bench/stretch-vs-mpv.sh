#!/usr/bin/env bash
# The time stretch beside mpv's scaletempo2 on the same 440 Hz tone (48 kHz stereo float): ours
# measured by `orbisk-bench stretch`, mpv's played at each speed into a private PulseAudio null
# sink whose monitor is recorded and measured by `orbisk-bench stretch --analyse`. Prints a
# Markdown table; without mpv, our rows alone.
# bench/stretch-vs-mpv.sh [BUILD] [SECONDS]   (BUILD: build/ by default; SECONDS: the tone's, 10)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
seconds=${2:-10}
bench=$build/orbisk-bench
work=$build/stretch-vs-mpv
mkdir -p "$work"

field() { sed -n "s/.*\"$1\":\([-0-9.]*\).*/\1/p"; }

# | rate | player | frequency | error | THD+N | length ratio (1 / rate) | CPU |, from one JSON line.
row() {
  local line=$1 player=$2
  printf '| %s | %s | %s | %s | %s | %s (%s) | %s |\n' "$(field rate <<<"$line")" "$player" \
    "$(field frequency_hz <<<"$line")" "$(field error_percent <<<"$line")" "$(field thd_n_db <<<"$line")" \
    "$(field length_ratio <<<"$line")" "$(field expected_ratio <<<"$line")" "$(field cpu_percent <<<"$line")"
}

# mpv's stretch of the tone at RATE, recorded from the null sink's monitor and measured.
mpv_figures() {
  local rate=$1 recording=$work/mpv-$1.wav pid i
  rm -f "$recording"
  parecord --device=orbisk_null.monitor --format=float32le --rate=48000 --channels=2 --file-format=wav \
    "$recording" </dev/null &
  pid=$!
  # The monitor delivers silence from the start: data in the file means the recording runs.
  for ((i = 0; i < 50; i++)); do
    [[ -f "$recording" && $(stat -c %s "$recording") -gt 8192 ]] && break
    sleep 0.1
  done
  mpv --no-config --really-quiet --no-video --ao=pulse --af=scaletempo2 --speed="$rate" --no-input-terminal "$work/tone.wav" </dev/null
  sleep 0.3  # the sink's last block reaches the monitor
  kill -INT "$pid"
  wait "$pid" || true
  "$bench" stretch --analyse "$recording" --rate "$rate" --seconds "$seconds"
}

"$bench" stretch --seconds "$seconds" --tone "$work/tone.wav" >"$work/orbisk.json"

mpv=false
if command -v mpv >/dev/null; then
  mpv=true
  "$root/tests/support/pulse-server.sh" start "$work/pulse" >/dev/null
  trap '"$root/tests/support/pulse-server.sh" stop "$work/pulse"' EXIT
  export PULSE_SERVER=unix:$work/pulse/native
else
  echo "(mpv is not installed: our figures alone)"
fi

echo "| rate | stretch | frequency (Hz) | error (%) | THD+N (dB) | length ratio (1 / rate) | CPU (% of a core) |"
echo "|---|---|---|---|---|---|---|"
while read -r line; do
  row "$line" orbisk
  $mpv && row "$(mpv_figures "$(field rate <<<"$line")")" "mpv scaletempo2"
done <"$work/orbisk.json"
