// alarm.h - alarm and chime entries, their schedule rules and the check pass.
#pragma once

#include "base/calendar.h"
#include "base/strings.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class Countdown;

// Frequency codes: -3 quarter, -2 half, -1 hourly chime; 0 one-time, 1 daily,
// 2 weekdays, 3..9 Sunday..Saturday.
enum : int
{
    kFreqQuarterChime = -3,
    kFreqHalfChime = -2,
    kFreqHourlyChime = -1,
    kFreqOneTime = 0,
    kFreqDaily = 1,
    kFreqWeekdays = 2,
    kFreqSunday = 3,
    kFreqSaturday = 9,
};

// Field kinds of ClampAlarmField.
enum : int { kFieldHour = 0, kFieldMinute = 1, kFieldMonth = 2, kFieldDay = 3, kFieldYear = 4 };

constexpr std::size_t kReminderChars = 32;
constexpr std::size_t kSoundFileChars = 260;

struct AlarmSettings
{
    int Frequency = 0;
    std::uint16_t Year = 1900;
    std::uint16_t Month = 1;
    std::uint16_t Day = 1;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::string Reminder;  // UTF-8, at most 32 characters
    std::string SoundFile; // at most 260 characters; kept as stored, never played
    // The file the user chose to ring with (an absolute path, UTF-8); empty:
    // the start folder's alarm.wav, else the built-in bell.
    std::string ChosenSound;
};

// Whether a text can name a chosen sound: an absolute path, one line. Any
// other text (a damaged setting) means none.
bool IsChosenSoundPath(std::string_view path);

// An alarm or chime entry: its schedule, its switch and its latch. It knows
// nothing of sounds and windows: whoever runs the check pass sounds the
// entries that fired (an AlarmFirer).
class CAlarm
{
public:
    void SetSettings(const AlarmSettings& settings);
    AlarmSettings GetSettings() const;
    // Whether the entry's rule falls due in the minute of when (enabled or not).
    bool IsDueAt(const DateTime& when) const;
    // The due test at the minute of now: true when the entry fired in this call.
    // An occurrence that has already rung (LastRung) never rings again, so a
    // clock stepped back over it stays silent.
    bool CheckDue(const DateTime& now);
    // An alarm that fell due in a minute the clock skipped (after lastChecked,
    // before now, at most a day back) and is not due now rings once, now.
    // True when it fired. Chimes are never caught up.
    bool CatchUp(const DateTime& lastChecked, const DateTime& now);
    // What firing does to the entry itself: a one-time alarm is used up. The
    // sound and the window are the firer's.
    void Fire();
    // Snooze: the alarm rings again kSnoozeMinutes of real time after now,
    // whatever its rule says (a one-time alarm that is off already too).
    void Snooze(const Instant& now);
    bool IsSnoozed() const { return IsValidInstant(Snoozed); }
    // The snoozed ring at now: true when it falls due (at or after its
    // moment, at most a day late, as a missed alarm rings). A due or overdue
    // snooze is used up either way.
    bool CheckSnooze(const Instant& now);
    void FormatLine(std::string& strLine) const;
    // The list line in words, for screen readers, where the drawn markers
    // "E | " and "  | " mean nothing by ear: "Tea, Daily 07:30, on" for an
    // enabled alarm, "Tea, off" for a disabled one (the line shows only its
    // reminder), and "empty" where the line shows nothing.
    std::string SpokenLine() const;
    // When the entry rings, as its list line and its notification window show
    // it: "07:30 12/24/1999" for a one-time alarm, "Daily 07:30" otherwise.
    std::string TimeText() const;

    bool Enabled = false;
    bool Fired = false;
    // The minute (seconds 0) of the occurrence that rang last, or that an alarm
    // of its minute kept silent (chimes); invalid when none has. Never persisted;
    // cleared with Fired by SetSettings.
    DateTime LastRung;
    // When a snoozed ring is due: a moment on the time line (seconds count),
    // so a daylight-saving change or a new zone moves it no more than the
    // time it takes; invalid when the alarm is not snoozed. Kept with the
    // alarm's settings; SetSettings drops it, so an alarm changed, switched
    // off or emptied is no longer snoozed.
    Instant Snoozed;
    // How often the clock's alarms were set anew at this entry (the alarm
    // dialog's OK): whoever rang it knows by this whether it has been changed
    // since (a notification window whose alarm was edited snoozes nothing).
    // Never persisted.
    unsigned Edits = 0;
    int Frequency = 0;
    std::uint16_t Year = 1900;
    std::uint16_t Month = 1;
    std::uint16_t Day = 1;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::string Reminder;
    std::string SoundFile;
    std::string ChosenSound;
};

// The sound and the window of an entry that fired in the check pass at now:
// the program's plays and shows them, tests record them. The clock's timer
// rings as an alarm does.
class AlarmFirer
{
public:
    virtual ~AlarmFirer() = default;
    virtual void Fire(CAlarm& entry, const DateTime& now) = 0;
    virtual void FireTimer(const Countdown& timer, const DateTime& now) = 0;
};

// Hour 0-23 else 0, minute 0-59 else 0, month 1-12 else 1, day 1-31 else 1,
// year >= 0 else 0; any other kind keeps the value.
int ClampAlarmField(int nValue, int nKind);

// How long Snooze puts an alarm off.
constexpr int kSnoozeMinutes = 10;

// Whether a snoozed ring read from the settings is one this clock can have
// made at now: on an alarm with a reminder (Snooze is a button of its window)
// and at most kSnoozeMinutes ahead. Any other is no ring to keep: it would
// sound with no window, or wake the computer years ahead.
bool IsPossibleSnooze(const CAlarm& alarm, const Instant& now);

// The wall clock was set by nSeconds (ahead when positive) while no time
// passed: every snoozed ring keeps its distance in real time, so it moves
// with the clock. True when one moved.
bool MoveSnoozes(std::span<CAlarm> alarms, std::int64_t nSeconds);

// The next of the alarms after now (seconds count), a snoozed ring among them:
// its index or -1; nDays gets the calendar-day distance from now's date, or -1
// when there is none.
int FindNextAlarm(const Instant& now, std::span<const CAlarm> alarms, int& nDays);

// The next alarm with the moment it rings (invalid when there is none): the
// minute of its rule (seconds 0), or a snoozed ring's own second when that
// comes first; then snoozed holds that ring's moment on the time line too.
struct NextAlarm
{
    int nIndex = -1;
    int nDays = -1;
    DateTime when;
    bool bSnoozed = false;
    Instant snoozed;
};
NextAlarm FindNext(const Instant& now, std::span<const CAlarm> alarms);

// The name of a frequency code (empty for an unknown code), in the program's
// message language or another of the string tables.
std::string_view FrequencyName(int nCode, int nLanguage = kMessageLanguage);

// The codes -3..-1 are the chimes; every other code is an alarm's.
constexpr bool IsChimeCode(int nCode) { return nCode >= kFreqQuarterChime && nCode <= kFreqHourlyChime; }

constexpr std::size_t kAlarmCount = 32;
constexpr std::size_t kChimeCount = 3; // hourly, half-hourly, quarter-hourly

// How far back a forward step of the clock is searched for alarms it skipped:
// a night's suspend or a daylight-saving hour is caught up, a clock set years
// ahead costs no more than a day's minutes.
constexpr int kCatchUpMinutes = 24 * 60;

// A ring kept as a moment (a snooze, a running timer) at now: true when it
// falls due, at or after its moment and at most a day late, as a missed
// alarm rings. A due or overdue moment is used up either way (made invalid).
bool TakeDueMoment(Instant& when, const Instant& now);

// The once-a-second pass at the minute of now: the alarms in index order, the
// timer (pTimer, when the clock has one) at its second, then, only when no
// alarm fired, the chimes. Fired alarms (the timer counts as one) latch the
// chimes for the minute.
// lastChecked is the time of the previous pass: when the clock has skipped
// minutes since, an alarm due in them rings now (once); chimes of skipped
// minutes stay silent. An invalid lastChecked (no pass yet) skips nothing.
struct CheckPassResult
{
    bool bAlarmFired = false;
    bool bChimeFired = false;
    // The timer rang (bAlarmFired is set with it).
    bool bTimerFired = false;
    // The clock stepped back, or forward over at least one whole minute.
    bool bClockStepped = false;
    // Which entries fired, by index: they are to be sounded in index order.
    std::bitset<kAlarmCount> alarmsFired;
    std::bitset<kChimeCount> chimesFired;
};
CheckPassResult RunCheckPass(const DateTime& lastChecked, const Instant& now, std::span<CAlarm> alarms,
                             std::span<CAlarm> chimes, Countdown* pTimer = nullptr);

// The next minute at which an enabled alarm or chime is due by its rule
// (seconds 0): now's own when an entry is due in it that no pass has latched
// yet, else the first after it; invalid when none is. Snoozed rings are not
// among them: they fall due at moments of real time (FindNext). A clock that
// nobody sees sleeps until the earlier of the two: the passes it leaves out
// in between would find nothing due.
DateTime NextDueMinute(const DateTime& now, std::span<const CAlarm> alarms, std::span<const CAlarm> chimes);
