// settingstable.h - what the clock keeps between runs: every section, key, type,
// default and load rule, in one table that loading and saving both read.
#pragma once

#include "alarm/core/alarm.h"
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
};

// Reads everything. Missing, unreadable and out-of-range values take their
// defaults or are mended by their rule; nothing in the store is trusted.
StoredSettings LoadStoredSettings(const ProfileStore& store);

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
// nor keeps a one-time alarm on: TIMER/LastRun and the alarm sections.
void SaveRingSettings(ProfileStore& store, const DateTime& lastRun, std::span<const CAlarm> alarms);

// An entry in its stored form: Enabled as it is, the settings clamped.
StoredAlarm ToStoredAlarm(const CAlarm& alarm);

// ORDER/Item: the flags as digits 0 and 1, and back: a digit other than 0 is
// on, any other character and a missing position off, extra characters are ignored.
std::string ToppingItemText(std::span<const bool> aTopping);
ToppingFlags ParseToppingItem(std::string_view text);
