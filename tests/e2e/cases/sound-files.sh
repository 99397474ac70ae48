# sound-files.sh - end-to-end cases: the sound files people choose for their
# alarms (ALARMnn/Sound), heard on a private sound server: FLAC, Ogg Vorbis and
# MP3 play at their own rate and channels for their whole length; a chosen
# file that is gone or is a FIFO rings the bell and says so in one line; an
# alarm with no sound chosen plays the start folder's alarm.wav; a ten-minute
# file plays in a few megabytes and stops at once when its window is answered;
# the timer rings with its own file.
# The files are written at test time by make-sound (libsndfile).

# files_make NAME KIND RATE CHANNELS SECONDS: writes a tone into the case's
# music folder; prints its path.
files_make() {
    mkdir -p "$case_dir/music"
    "$TONDORA_MAKE_SOUND" "$case_dir/music/$1" "$2" "$3" "$4" "$5" &&
        echo "$case_dir/music/$1"
}

# files_can_make: make-sound is there to write the files.
files_can_make() {
    [ -n "${TONDORA_MAKE_SOUND:-}" ] && [ -x "$TONDORA_MAKE_SOUND" ] ||
        skip "no make-sound to write the sound files (built with the tests; TONDORA_MAKE_SOUND names it)"
}

# files_alarm INDEX MINUTE REMINDER [SOUND]: a daily alarm at 07:MINUTE in the
# settings file, with its chosen sound when one is given.
files_alarm() {
    printf '[ALARM%02d]\nEnabled=1\nFreq=1\nHour=7\nMinute=%d\nRem=%s\n' "$1" "$2" "$3" >>"$conf"
    [ -z "${4:-}" ] || printf 'Sound=%s\n' "$4" >>"$conf"
}

# files_watch SOCKET: records the server's stream events from now on, each
# line stamped with the real time in microseconds, in $case_dir/events;
# files_unwatch ends the recording.
files_watcher=""
files_watch() {
    : >"$case_dir/events"
    PULSE_SERVER="unix:$1" pactl subscribe > >(
        while IFS= read -r line; do
            printf '%s %s\n' "${EPOCHREALTIME/./}" "$line"
        done >>"$case_dir/events"
    ) 2>/dev/null &
    files_watcher=$!
    sleep 0.5
}
files_unwatch() {
    stop_helper files_watcher
}

# files_count WORD: how many sink-input events of that kind ('new', 'remove')
# the server told so far.
files_count() {
    grep -c "'$1' on sink-input" "$case_dir/events"
}

# files_stamp WORD N: the time (microseconds) of the Nth such event.
files_stamp() {
    grep "'$1' on sink-input" "$case_dir/events" | sed -n "${2}p" | cut -d' ' -f1
}

# files_record SOCKET: records what the server's sink plays (its monitor),
# 16-bit mono at 8 kHz, in $case_dir/heard.raw; files_unrecord ends it.
files_recorder=""
files_record() {
    PULSE_SERVER="unix:$1" parec --device=@DEFAULT_MONITOR@ --format=s16le --rate=8000 --channels=1 \
        --latency-msec=20 >"$case_dir/heard.raw" 2>/dev/null &
    files_recorder=$!
}
files_unrecord() {
    stop_helper files_recorder
}

# files_lengths: how long each sound heard so far lasted, in ms, on one line.
files_lengths() {
    /usr/bin/python3 "$here/sound-lengths.py" "$case_dir/heard.raw" 8000 | tr '\n' ' ' | sed 's/ $//'
}

# files_expect_lengths MS...: the sounds heard (what the sink played) lasted
# that long, each within 0.3 s.
files_expect_lengths() {
    local heard want i
    files_unrecord
    read -ra heard <<<"$(files_lengths)"
    echo "    heard: ${heard[*]} ms; the files: $* ms"
    [ "${#heard[@]}" = $# ] || fail "${#heard[@]} sounds heard (${heard[*]} ms), expected $#" || return 1
    i=0
    for want in "$@"; do
        [ $(( heard[i] - want )) -ge -300 ] && [ $(( heard[i] - want )) -le 300 ] ||
            fail "sound $(( i + 1 )) was heard for ${heard[i]} ms, the file lasts $want ms" || return 1
        i=$(( i + 1 ))
    done
}

# files_start SOCKET TIME: a private sound server on SOCKET, its events and
# what it plays recorded, and the clock started at TIME (the case's settings
# file written).
files_start() {
    app_env=(PULSE_SERVER="unix:$1")
    heard_pulse_start "$1" || return 1
    files_watch "$1"
    files_record "$1"
    set_clock "2026-12-16 $2"
    start_app file 0
    wait_window TONDORA 20 >/dev/null || fail "no main window"
}

# files_stream_spec SOCKET: the sample format of the one stream playing
# ("float32le 1ch 22050Hz"), once the server has one.
files_spec_now() {
    spec=$(PULSE_SERVER="unix:$1" pactl list short sink-inputs 2>/dev/null | head -n 1 | cut -f5)
    [ -n "$spec" ]
}
files_stream_spec() {
    local spec=""
    wait_for 5 0.02 files_spec_now "$1" && echo "$spec"
}

# files_heard N SOCKET SPEC MS: the Nth sound on the server plays with the
# sample format SPEC until it ends by itself, its stream there for MS
# milliseconds within 0.3 s. (The recording of the sink keeps its latency
# low: without it the tests' null sink plays a stream's end up to two
# seconds later.)
files_heard() {
    local n=$1 sock=$2 want=$3 want_ms=$4 spec t0 t1 ms
    wait_for 15 0.02 count_at_least "$n" files_count new ||
        fail "sound $n never reached the server" || return 1
    spec=$(files_stream_spec "$sock")
    [ "$spec" = "$want" ] || fail "sound $n plays as '$spec', expected '$want'" || return 1
    wait_for 15 0.05 count_at_least "$n" files_count remove || fail "sound $n never ended" || return 1
    t0=$(files_stamp new "$n")
    t1=$(files_stamp remove "$n")
    ms=$(( (t1 - t0) / 1000 ))
    echo "    sound $n: $spec, its stream on the server for $ms ms"
    [ $(( ms - want_ms )) -ge -300 ] && [ $(( ms - want_ms )) -le 300 ] ||
        fail "sound $n's stream lasted $ms ms, the file $want_ms ms"
}

# files_case STEPS: runs the steps, then ends what they started.
files_case() {
    "$1"
    local status=$?
    files_unwatch
    files_unrecord
    heard_pulse_kill
    kill_app
    return $status
}

# Three alarms, a minute apart, with a FLAC, an Ogg Vorbis and an MP3 file:
# each rings with a stream at the file's own rate and channels, as long as
# the file.
files_formats_steps() {
    new_case sound-formats
    files_can_make || return
    local sock="$case_dir/pulse-native" flac ogg mp3
    flac=$(files_make "morning bell.flac" flac 44100 2 2.0) &&
        ogg=$(files_make "birds.ogg" ogg 22050 1 1.5) &&
        mp3=$(files_make "radio.mp3" mp3 32000 2 2.5) || fail "make-sound wrote no file" || return 1
    files_alarm 0 30 Flac "$flac"
    files_alarm 1 31 Vorbis "$ogg"
    files_alarm 2 32 Mp3 "$mp3"
    files_start "$sock" 07:29:57 || return 1
    files_heard 1 "$sock" "s16le 2ch 44100Hz" 2000 || return 1
    set_clock "2026-12-16 07:30:58"
    files_heard 2 "$sock" "float32le 1ch 22050Hz" 1500 || return 1
    set_clock "2026-12-16 07:31:58"
    files_heard 3 "$sock" "float32le 2ch 32000Hz" 2500 || return 1
    files_expect_lengths 2000 1500 2500 || return 1
    [ "$(heard_alarm_windows)" = 3 ] || fail "$(heard_alarm_windows) alarm windows, expected 3" || return 1
    ! grep -q 'could not be played' "$case_dir/app.log" || fail "the clock said: $(head -n 2 "$case_dir/app.log")"
}
case_sound_files_formats() { files_case files_formats_steps; }

# The timer's own sound (COUNTDOWN/Sound) and a timer from the command line
# beside the running clock: it rings with a stream at the file's rate and
# channels, as long as the file, and opens its window.
files_timer_steps() {
    new_case sound-timer
    files_can_make || return
    local sock="$case_dir/pulse-native" flac
    flac=$(files_make "kitchen bell.flac" flac 48000 1 1.2) || fail "make-sound wrote no file" || return 1
    printf '[COUNTDOWN]\nSound=%s\n' "$flac" >>"$conf"
    files_start "$sock" 07:29:50 || return 1
    timer_command --timer 3s Tea
    [ "$command_status" = 0 ] || fail "--timer 3s Tea exited with $command_status: $command_err" || return 1
    files_heard 1 "$sock" "s16le 1ch 48000Hz" 1200 || return 1
    files_expect_lengths 1200 || return 1
    wait_window "Timer - TONDORA" 10 >/dev/null || fail "the timer rang without its window" || return 1
    ! grep -q 'could not be played' "$case_dir/app.log" || fail "the clock said: $(head -n 2 "$case_dir/app.log")"
}
case_sound_files_timer() { files_case files_timer_steps; }

# files_bell_rang SOCKET FILE WHY: the alarm rang with the built-in bell (8-bit mono
# at 22050 Hz), its window opened, and the clock said once why the chosen file
# could not play.
files_bell_rang() {
    local sock=$1 chosen=$2 why=$3 spec lines
    heard_wait_alarm_windows 1 15 || return 1
    wait_for 5 0.02 count_at_least 1 files_count new || fail "the ring was silent" || return 1
    spec=$(files_stream_spec "$sock")
    [ "$spec" = "u8 1ch 22050Hz" ] || fail "the ring played '$spec', not the bell" || return 1
    lines=$(grep -c 'could not be played' "$case_dir/app.log")
    [ "$lines" = 1 ] || fail "$lines lines about the sound: $(cat "$case_dir/app.log")" || return 1
    grep -Fq "the sound file $chosen could not be played: $why" "$case_dir/app.log" ||
        fail "the clock said: $(cat "$case_dir/app.log")" || return 1
    echo "    $(grep 'could not be played' "$case_dir/app.log")"
}

# The chosen file deleted after it was chosen: the bell rings, one line says so.
files_deleted_steps() {
    new_case sound-deleted
    files_can_make || return
    local sock="$case_dir/pulse-native" chosen
    chosen=$(files_make "gone.mp3" mp3 44100 2 1.0) || fail "make-sound wrote no file" || return 1
    files_alarm 0 30 Gone "$chosen"
    rm -f "$chosen"
    files_start "$sock" 07:29:57 || return 1
    files_bell_rang "$sock" "$chosen" "there is no such file"
}
case_sound_files_deleted() { files_case files_deleted_steps; }

# A FIFO with no writer in the chosen file's place: reading it the usual way
# would wait for ever. The clock goes on (its face answers, the alarm's
# window opens) and the bell rings.
files_fifo_steps() {
    new_case sound-fifo
    local sock="$case_dir/pulse-native" chosen
    mkdir -p "$case_dir/music"
    chosen="$case_dir/music/stream.ogg"
    mkfifo "$chosen"
    files_alarm 0 30 Fifo "$chosen"
    files_start "$sock" 07:29:57 || return 1
    files_bell_rang "$sock" "$chosen" "it is no regular file" || return 1
    # The clock still draws and answers: its face reads the new minute.
    wait_for 5 0.2 face_says_0731 || fail "the clock stopped answering after the ring" || return 1
    kill -0 "$app_pid" 2>/dev/null || fail "the clock ended"
}
face_says_0731() {
    set_clock "2026-12-16 07:31:00"
    a11y about TONDORA label 2>/dev/null | grep -q '^07:31\.'
}
case_sound_files_fifo() { files_case files_fifo_steps; }

# An alarm with no sound chosen plays the start folder's alarm.wav, as ever
# (a 16-bit stereo WAV at 16 kHz, told apart from the bell by its format).
files_start_folder_steps() {
    new_case sound-start-folder
    files_can_make || return
    local sock="$case_dir/pulse-native" wav
    wav=$(files_make alarm.wav wav 16000 2 1.0) || fail "make-sound wrote no file" || return 1
    mv "$wav" "$wd/alarm.wav"
    files_alarm 0 30 Plain
    files_start "$sock" 07:29:57 || return 1
    files_heard 1 "$sock" "s16le 2ch 16000Hz" 1000 || return 1
    files_expect_lengths 1000 || return 1
    [ ! -s "$case_dir/app.log" ] || fail "the clock said: $(head -n 2 "$case_dir/app.log")"
}
case_sound_files_start_folder() { files_case files_start_folder_steps; }

# files_rss: the clock's resident memory in kB.
files_rss() {
    awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"
}

# files_answer_long N SOCKET: the Nth sound, the long file, plays; its resident
# memory is looked at every second for 15 s (the most in most_kb); then Enter
# on OK in its window ends its stream within 0.3 s.
files_answer_long() {
    local n=$1 i now win t0 t1 ms spec
    heard_wait_alarm_windows 1 30 || return 1
    wait_for 5 0.02 count_at_least "$n" files_count new || fail "the long file was never heard" || return 1
    spec=$(files_stream_spec "$2")
    [ "$spec" = "float32le 2ch 44100Hz" ] || fail "the long file plays as '$spec'" || return 1
    for i in $(seq 15); do
        sleep 1
        now=$(files_rss)
        [ "$now" -gt "$most_kb" ] && most_kb=$now
    done
    [ "$(files_count remove)" = $(( n - 1 )) ] || fail "the long sound ended by itself" || return 1
    win=$(wait_window "Alarm - TONDORA" 5) || fail "no alarm window to answer" || return 1
    xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus --sync "$win" >/dev/null 2>&1
    t0=${EPOCHREALTIME/./}
    xdotool key --clearmodifiers Return
    wait_for 5 0.01 count_at_least "$n" files_count remove || fail "OK did not stop the sound" || return 1
    t1=$(files_stamp remove "$n")
    ms=$(( (t1 - t0) / 1000 ))
    echo "    sound $n: its stream went $ms ms after Enter on OK"
    [ "$ms" -le 300 ] || fail "the stream went $ms ms after OK"
}

# A ten-minute MP3 rings twice, after a ring of the bell that has opened and
# closed an alarm window once (what the window itself costs is not the
# sound's): while it plays the clock's resident memory stays within 5 MB of
# what it was before, it is no more than that after, and the second play
# keeps nothing more. Answering the window (Enter on OK) ends the stream on
# the server within 0.3 s.
files_long_steps() {
    new_case sound-long
    files_can_make || return
    local sock="$case_dir/pulse-native" long before most_kb=0 after1 after2 win
    long=$(files_make "ten minutes.mp3" mp3 44100 2 600) || fail "make-sound wrote no file" || return 1
    files_alarm 0 30 Bell
    files_alarm 1 31 Long "$long"
    files_alarm 2 32 Again "$long"
    files_start "$sock" 07:29:57 || return 1
    heard_wait_alarm_windows 1 15 || return 1
    win=$(wait_window "Alarm - TONDORA" 5) && press_escape "$win"
    wait_gone "Alarm - TONDORA" 5 || fail "the bell's window did not close" || return 1
    sleep 3
    before=$(files_rss)
    set_clock "2026-12-16 07:30:58"
    files_answer_long 2 "$sock" || return 1
    sleep 3
    after1=$(files_rss)
    set_clock "2026-12-16 07:31:58"
    files_answer_long 3 "$sock" || return 1
    sleep 3
    after2=$(files_rss)
    echo "    resident memory: $before kB before, at most $most_kb kB while it played, $after1 kB after," \
        "$after2 kB after it played again"
    [ $(( most_kb - before )) -le 5120 ] || fail "the sound took $(( most_kb - before )) kB" || return 1
    [ $(( after1 - before )) -le 5120 ] || fail "$(( after1 - before )) kB kept after the sound" || return 1
    [ $(( after2 - after1 )) -le 512 ] || fail "the second play kept $(( after2 - after1 )) kB more"
}
case_sound_files_long() { files_case files_long_steps; }

# A sound chosen in the alarm dialog, as a user does it: So&und..., Choose a
# File..., the file typed into the chooser (Qt's own: the test's session bus
# has no portal), OK. The settings keep it and the folder, and the alarm
# rings with it.
files_dialog_steps() {
    new_case sound-dialog
    files_can_make || return
    local sock="$case_dir/pulse-native" chosen spec
    chosen=$(files_make "morning bell.flac" flac 44100 2 1.0) || fail "make-sound wrote no file" || return 1
    files_alarm 0 30 Tea
    files_start "$sock" 07:20:00 || return 1
    click_control TONDORA "menu item" Settings && click_control TONDORA "menu item" Alarm || return 1
    wait_window Alarm 10 >/dev/null || fail "the alarm dialog did not open" || return 1
    wait_text Alarm "Tea, Daily 07:30, on" && wait_text Alarm "Sound: Bell" || return 1
    click_control Alarm "push button" "Sound..." || return 1
    # The menu opens on "Choose a File...".
    sleep 0.5
    xdotool key --clearmodifiers Return
    wait_window "Sound for the Alarm" 10 >/dev/null || fail "no file chooser" || return 1
    sleep 0.5
    xdotool type --delay 10 "$chosen"
    xdotool key --clearmodifiers Return
    wait_gone "Sound for the Alarm" 10 || fail "the file chooser did not take the file" || return 1
    wait_text Alarm "Sound: morning bell.flac" || return 1
    click_control Alarm "push button" OK || return 1
    wait_gone Alarm 10 || fail "OK did not close the alarm dialog" || return 1
    expect_ini ALARM00 Sound "$chosen" && expect_ini OPTION SoundFolder "$case_dir/music" || return 1
    set_clock "2026-12-16 07:29:57"
    files_heard 1 "$sock" "s16le 2ch 44100Hz" 1000
}
case_sound_files_dialog() { files_case files_dialog_steps; }

add_case "chosen sound files: FLAC, Ogg Vorbis and MP3 ring at their own rate and channels for their whole length" case_sound_files_formats
add_case "the timer's chosen sound file rings at its own rate for its length, from a command line's timer" case_sound_files_timer
add_case "a deleted chosen sound file: the bell rings, one line says why" case_sound_files_deleted
add_case "a FIFO as the chosen sound file: the clock goes on and the bell rings" case_sound_files_fifo
add_case "no sound chosen: the start folder's alarm.wav plays, as ever" case_sound_files_start_folder
add_case "a ten-minute MP3: a few MB while it plays, none after; OK stops it at once" case_sound_files_long
add_case "a sound chosen in the alarm dialog (Qt's own chooser where no portal is) is kept and rings" case_sound_files_dialog
