# Shared by the benchmark scripts (sourced; needs $root and $build).

# Gives this shell a display: the caller's, else a private Xvfb started on first use.
xvfb_state=
use_display() {
  [[ -n "${DISPLAY:-}" ]] && return
  xvfb_state=$build/xvfb-bench/state
  "$root/tools/xvfb-fixture.sh" start "$xvfb_state" >/dev/null
  trap '"$root/tools/xvfb-fixture.sh" stop "$xvfb_state"' EXIT
  local display
  read -r _ display < "$xvfb_state"
  export DISPLAY=$display
}

# Runs a command with a display.
with_display() {
  use_display
  "$@"
}

# Prints "USER_S SYSTEM_S PEAK_RSS_KIB" of a command; its standard output goes to $cost_output.
cost_output=/dev/null
cost() {
  local out
  out=$(mktemp)
  if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -o "$out" -f "%U %S %M" "$@" >"$cost_output"
  else
    # The shell's timing of its children; the peak polled from /proc with builtins, as every
    # process the shell starts meanwhile counts in the times.
    local TIMEFORMAT="%U %S" pid key value peak=0
    { time {
        "$@" >"$cost_output" &
        pid=$!
        while kill -0 "$pid" 2>/dev/null; do
          while read -r key value _; do [[ "$key" == VmHWM: ]] && peak=$value; done < "/proc/$pid/status" || true
          sleep 0.5
        done
        wait "$pid"
      } 2>/dev/null; } 2>"$out"
    echo "$(<"$out") $peak" > "$out"
  fi
  cat "$out"
  rm -f "$out"
}
