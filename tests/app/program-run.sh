# Sourced by the scripts that drive the real program: their arguments (ORBISK SERVE_FILE FIXTURES),
# a private work folder with the program's settings and runtime folders in it and no sound server,
# processes in `pids` killed on exit, and `fail`.
orbisk=${1:?program}
serve_file=${2:?serve_file}
fixtures=${3:?fixtures folder}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export ORBISK_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work/runtime PULSE_SERVER=unix:$work/no-sound-server

fail() { echo "FAILED: $*" >&2; exit 1; }
