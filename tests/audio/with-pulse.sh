#!/usr/bin/env bash
# Runs a command with a private PulseAudio server whose only sink is a null
# sink, so that sounds really play during the tests on machines without audio
# hardware. Without pulseaudio installed the command runs as it is (the
# playback tests then skip themselves).
# Usage: tests/audio/with-pulse.sh COMMAND [ARGS...]
set -u

if ! command -v pulseaudio >/dev/null 2>&1 || ! command -v pactl >/dev/null 2>&1; then
  exec "$@"
fi

dir=$(mktemp -d)
pulseaudio --daemonize=no --exit-idle-time=-1 -n --use-pid-file=no \
  --load=module-null-sink \
  --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
  >"$dir/pulse.log" 2>&1 &
server=$!
export PULSE_SERVER="unix:$dir/native"

# Wait (at most ten seconds) until the server answers.
for _ in $(seq 1 100); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if ! pactl info >/dev/null 2>&1; then
  echo "with-pulse.sh: the PulseAudio server did not start; running without it" >&2
  sed 's/^/  pulseaudio: /' "$dir/pulse.log" >&2
fi

"$@"
status=$?

kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit $status
