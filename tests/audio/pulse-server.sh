# pulse-server.sh - sourced by the scripts that need a private PulseAudio
# server whose only sink is a null sink, so that sounds (and speech) really
# play on machines without audio hardware.
#
#   pulse_start DIR   starts it with its socket in DIR; sets pulse_pid and
#                     pulse_server (a value for PULSE_SERVER); succeeds once the
#                     server answers (it waits at most ten seconds)
#   pulse_stop        ends the server pulse_start started

pulse_start() {
    local dir=$1
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
        --load=module-null-sink \
        --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
        >"$dir/pulse.log" 2>&1 &
    pulse_pid=$!
    pulse_server="unix:$dir/native"
    for _ in $(seq 1 100); do
        PULSE_SERVER=$pulse_server pactl info >/dev/null 2>&1 && return 0
        kill -0 "$pulse_pid" 2>/dev/null || break
        sleep 0.1
    done
    return 1
}

pulse_stop() {
    if [ -n "${pulse_pid:-}" ]; then
        kill "$pulse_pid" 2>/dev/null
        wait "$pulse_pid" 2>/dev/null
        pulse_pid=""
    fi
}
