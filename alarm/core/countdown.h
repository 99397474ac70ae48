// countdown.h - the clock's timer beside its 32 alarms: a ring a given time
// from now, with a reminder; when it is due, how it follows a setting of the
// wall clock, and what the face and its window say of it.
#pragma once

#include "alarm/core/alarm.h"
#include "alarm/core/durationtext.h"
#include "base/calendar.h"

#include <cstdint>
#include <string>
#include <string_view>

// The length and reminder a timer is first offered with.
constexpr int kDefaultTimerLength = 10 * 60;
inline constexpr std::string_view kDefaultTimerReminder = "Timer";

// A running timer is a moment on the time line, as a snoozed ring is: it
// rings at its own second, however the wall clock or its zone moves
// meanwhile, at most a day late.
class Countdown
{
public:
    // Runs nSeconds (a timer's length) from now, whose fraction of a second
    // counts as past: the timer rings at the start of the second its length
    // ends in. The reminder is the timer's name: blanks and control characters
    // tidied away, cut to 32 characters; none at all is "Timer".
    void Start(const Instant& now, int nSeconds, std::string_view reminder);
    void Stop() { End = Instant {}; }
    bool IsRunning() const { return IsValidInstant(End); }
    // Whole seconds from now to its end; 0 when it is not running or over.
    std::int64_t SecondsLeft(const Instant& now) const;
    // The ring at now: true when its end has come, at most a day ago (as a
    // missed alarm rings). A timer whose end has come stops either way.
    bool CheckDue(const Instant& now);
    // Snooze on its window: it rings again kSnoozeMinutes of real time after
    // now, with its reminder and its length.
    void Snooze(const Instant& now);
    // The wall clock was set by nSeconds while no time passed: a running timer
    // keeps its distance in real time, so it moves with the clock. True when
    // it moved.
    bool MoveWithClock(std::int64_t nSeconds);
    // Its notification window's time line: "Timer 10:00", its length.
    std::string TimeText() const;

    // When it rings; invalid while no timer runs.
    Instant End;
    std::string Reminder {kDefaultTimerReminder};
    // The length it was last started with: the timer dialog's default.
    int Length = kDefaultTimerLength;
    // The sound file chosen for it (absolute); empty: an alarm's sound as it
    // comes (alarm.wav of the start folder, else the bell). Kept for the
    // next timer, which a command line starts too.
    std::string ChosenSound;
};

// A reminder as a timer keeps it (see Countdown::Start).
std::string TimerReminder(std::string_view reminder);

// Whether a timer read from the settings is one this clock can have started
// by now: running, and ending at most the longest length ahead. Any other
// would ring days on, or wake the computer for nothing.
bool IsPossibleTimer(const Countdown& timer, const Instant& now);

// Whether the running timer rings before the next alarm (next, found at now),
// so that the indicator shows it in the alarm's place: strictly before, or
// with no alarm to come.
bool TimerComesFirst(const Countdown& timer, const NextAlarm& next, const Instant& now);

// "Timer: 9 minutes 41 seconds left": what a screen reader says of a running
// timer at now.
std::string TimerSpokenText(const Countdown& timer, const Instant& now);
