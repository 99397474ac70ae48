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

# shellcheck source=pulse-server.sh
. "$(dirname "$0")/pulse-server.sh"
dir=$(mktemp -d)
if ! pulse_start "$dir"; then
  echo "with-pulse.sh: the PulseAudio server did not start; running without it" >&2
  sed 's/^/  pulseaudio: /' "$dir/pulse.log" >&2
fi
export PULSE_SERVER="$pulse_server"

"$@"
status=$?

pulse_stop
rm -rf "$dir"
exit $status
