#!/bin/sh
# Starts or stops a private PulseAudio server for the sound tests: one null sink "orbisk_null"
# (its monitor "orbisk_null.monitor" records what was played) and a native socket at DIR/native.
#
# usage: pulse-server.sh start|stop DIR
#
# Running as root (as the test machines do): pulseaudio refuses root only in its per-user
# autospawn path and with a shared runtime folder; started by hand with --system=false it merely
# warns. We give it a HOME, XDG and PULSE_* folders of its own under DIR so that it neither touches
# root's folders nor finds another server's socket or cookie, and load no default script (-n).
#
# The null sink renders ahead as far as the shortest latency any client asks for; idle, it renders
# two seconds at a time, so a stream started then would be heard only when that block ends. A
# recording of its monitor with a 10 ms latency keeps it at a sound card's pace for the whole run.
#
# The daemon is detached from our stdout/stderr, otherwise CTest would wait for it to exit.
set -eu

action=${1:-}
dir=${2:-}
if [ -z "$action" ] || [ -z "$dir" ]; then
    echo "usage: $0 start|stop DIR" >&2
    exit 2
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
pidfile=$dir/server.pid
pacefile=$dir/pace.pid
socket=$dir/native

stop_process() {
    if [ -f "$1" ]; then
        pid=$(cat "$1")
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            i=0
            while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
                sleep 0.1
                i=$((i + 1))
            done
            kill -9 "$pid" 2>/dev/null || true
        fi
        rm -f "$1"
    fi
}

stop_server() {
    stop_process "$pacefile"
    stop_process "$pidfile"
    rm -f "$socket"
}

case "$action" in
start)
    stop_server
    for sub in home runtime state config; do mkdir -p "$dir/$sub"; done
    chmod 700 "$dir/runtime"
    export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/config"
    export PULSE_RUNTIME_PATH="$dir/runtime/pulse" PULSE_STATE_PATH="$dir/state"
    unset PULSE_SERVER PULSE_SINK PULSE_SOURCE DBUS_SESSION_BUS_ADDRESS || true
    pulseaudio -n --system=false --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        --realtime=no --high-priority=no --log-target=stderr \
        --load="module-null-sink sink_name=orbisk_null format=float32le rate=48000 channels=2" \
        --load="module-native-protocol-unix socket=$socket auth-anonymous=1" \
        </dev/null >"$dir/server.log" 2>&1 &
    echo $! >"$pidfile"
    i=0
    until pactl -s "unix:$socket" info >/dev/null 2>&1; do
        if ! kill -0 "$(cat "$pidfile")" 2>/dev/null || [ $i -ge 100 ]; then
            echo "pulseaudio did not start; its log:" >&2
            cat "$dir/server.log" >&2
            stop_server
            exit 1
        fi
        sleep 0.1
        i=$((i + 1))
    done
    parec -s "unix:$socket" --device=orbisk_null.monitor --latency-msec=10 --raw </dev/null >/dev/null 2>&1 &
    echo $! >"$pacefile"
    # The sink was idle until now and is finishing a block it rendered ahead; the first test
    # would hear that block's two seconds as a stall.
    sleep 2.5
    echo "pulseaudio ready at unix:$socket"
    ;;
stop)
    stop_server
    ;;
*)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
