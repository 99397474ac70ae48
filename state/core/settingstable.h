// settingstable.h - what the clock keeps between runs: every section, key, type,
// default and load rule, in one table that loading and saving both read.
#pragma once

#include "alarm/core/alarm.h"
#include "alarm/core/countdown.h"
#include "base/displayoptions.h"
#include "base/profilestore.h"
#include "menu/core/catalogue.h"

#include <array>
#include <span>
#include <string>

// One alarm section as stored: the switch, the schedule and a snoozed ring
// (Snooze, "YYYY-MM-DD HH:MM:SS +HH:MM": the wall clock's time of the ring
// with its offset from UTC; invalid when none is pending). The form of older
// versions, the local time alone, reads as the system's zone has it.
struct StoredAlarm
{
    bool Enabled = false;
    AlarmSettings settings;
    Instant snoozed;
};

// Every stored value, after the load rules: all of them in range. Flags are
// stored as 0 and 1 (any other number reads as on).
struct StoredSettings
{
    int nInterval = 0;       // TIMER/Interval, milliseconds
    int nLeft = 0;           // POSITION/Left and Top, the window's outer top-left
    int nTop = 0;
    DisplayOptions options;  // OPTION/Date, Digital, Price, Shadow, Top, Round, RingUntilAnswered
    int nChime = 0;          // CHIME/When, 0..3
    bool bChimeReminder = false; // CHIME/Rem
    std::string strChimeSound;   // CHIME/Sound: the chimes' chosen file, or empty
    std::string strSoundFolder;  // OPTION/SoundFolder: where a sound file was last chosen (absolute), or empty
    ToppingFlags aTopping {}; // ORDER/Item, one digit per topping
    int nMenu = 0;           // ORDER/Menu, -1..32
    std::array<StoredAlarm, kAlarmCount> aAlarm {};
    // TIMER/LastRun: the local time of the last check pass of the previous
    // run, "YYYY-MM-DD HH:MM:SS"; invalid when none is kept (a first start) or
    // the text is no such date-time. Written only when valid.
    DateTime lastRun;
    // COUNTDOWN/End, Rem and Length: the timer. End is when a running one
    // rings, in Snooze's form ("2026-12-16 07:40:12 +01:00"; empty while
    // none runs); Rem its reminder; Length the length it was last started
    // with ("10:00", minutes and seconds), the timer dialog's default. An End
    // that is no such moment reads as none; a missing or blank Rem as
    // "Timer", a Length that is no timer's length as 10:00. The section is
    // written once the timer has been used, so a clock that never ran one
    // keeps its file as it was.
    Countdown timer;
};

// Reads everything. Missing, unreadable and out-of-range values take their
// defaults or are mended by their rule; nothing in the store is trusted.
StoredSettings LoadStoredSettings(const ProfileStore& store);

// The COUNTDOWN section, written whenever the timer starts or stops.
void SaveTimerSection(ProfileStore& store, const Countdown& timer);

// Every section but CHIME: what the settings keep when the clock's run ends,
// and again whenever the pizza or the display options change. The chime
// settings are written only when they change.
void SaveClosingSettings(ProfileStore& store, const StoredSettings& settings);

// CHIME/When, CHIME/Rem and CHIME/Sound, written whenever the chime settings
// change.
void SaveChimeSettings(ProfileStore& store, int nChime, bool bChimeReminder, const std::string& strChimeSound);

// The sections ALARM00..ALARM31 from the entries, written when the alarms are
// edited.
void SaveAlarmSections(ProfileStore& store, std::span<const CAlarm> alarms);

// What a ring writes, so that a clock killed after it neither rings it again
// nor keeps a one-time alarm on or a timer running: TIMER/LastRun, the alarm
// sections and the timer's.
void SaveRingSettings(ProfileStore& store, const DateTime& lastRun, std::span<const CAlarm> alarms,
                      const Countdown& timer = Countdown {});

// An entry in its stored form: Enabled as it is, the settings clamped.
StoredAlarm ToStoredAlarm(const CAlarm& alarm);

// ORDER/Item: the flags as digits 0 and 1, and back: a digit other than 0 is
// on, any other character and a missing position off, extra characters are ignored.
std::string ToppingItemText(std::span<const bool> aTopping);
ToppingFlags ParseToppingItem(std::string_view text);
