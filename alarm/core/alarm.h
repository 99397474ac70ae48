// alarm.h - alarm and chime entries, their schedule rules and the check pass.
#pragma once

#include "alarm/core/calendar.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CAlarmPopupDlg;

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
    std::string SoundFile; // at most 260 characters
};

class CAlarm
{
public:
    CAlarm() = default;
    CAlarm(const CAlarm& other);
    CAlarm& operator=(const CAlarm& other); // Popup keeps its own value
    virtual ~CAlarm();

    void SetSettings(const AlarmSettings& settings);
    AlarmSettings GetSettings() const;
    void ClearPopup() { Popup = nullptr; }
    // Whether the entry's rule falls due in the minute of when (enabled or not).
    bool IsDueAt(const DateTime& when) const;
    // The due test at the minute of now: 1 when the entry fired in this call.
    // An occurrence that has already rung (LastRung) never rings again, so a
    // clock stepped back over it stays silent.
    int CheckDue(const DateTime& now);
    // An alarm that fell due in a minute the clock skipped (after lastChecked,
    // before now, at most a day back) and is not due now rings once, now.
    // 1 when it fired. Chimes are never caught up.
    int CatchUp(const DateTime& lastChecked, const DateTime& now);
    // Switches a one-time alarm off, then sounds it through the firer.
    void Fire();
    void FormatLine(std::string& strLine) const;
    // The list line in words, for screen readers, where the drawn markers
    // "E | " and "  | " mean nothing by ear: "Tea, Daily 07:30, on" for an
    // enabled alarm, "Tea, off" for a disabled one (the line shows only its
    // reminder), and "empty" where the line shows nothing.
    std::string SpokenLine() const;
    // When the entry rings, as its list line and its notification window show
    // it: "07:30 12/24/1999" for a one-time alarm, "Daily 07:30" otherwise.
    std::string TimeText() const;

    int Enabled = 0;
    int Fired = 0;
    CAlarmPopupDlg* Popup = nullptr; // non-owning; the window clears it when it goes
    // The minute (seconds 0) of the occurrence that rang last, or that an alarm
    // of its minute kept silent (chimes); invalid when none has. Never persisted;
    // cleared with Fired by SetSettings.
    DateTime LastRung;
    int Frequency = 0;
    std::uint16_t Year = 1900;
    std::uint16_t Month = 1;
    std::uint16_t Day = 1;
    std::uint16_t Hour = 0;
    std::uint16_t Minute = 0;
    std::string Reminder;
    std::string SoundFile;
};

// Fire's sound and window: set by the program, observed by tests. Without a
// firer an entry still fires (latch, one-time switch-off) but stays silent.
class AlarmFirer
{
public:
    virtual ~AlarmFirer() = default;
    virtual void Fire(CAlarm& alarm) = 0;
};
void SetAlarmFirer(AlarmFirer* pFirer);

// Hour 0-23 else 0, minute 0-59 else 0, month 1-12 else 1, day 1-31 else 1,
// year >= 0 else 0; any other kind keeps the value.
int ClampAlarmField(int nValue, int nKind);

// The next of the alarms after now (seconds count): its index or -1; nDays gets
// the calendar-day distance from now's date, or -1 when there is none.
int FindNextAlarm(const DateTime& now, std::span<const CAlarm> alarms, int& nDays);

// The same with the minute it rings (seconds 0; invalid when there is none).
struct NextAlarm
{
    int nIndex = -1;
    int nDays = -1;
    DateTime when;
};
NextAlarm FindNext(const DateTime& now, std::span<const CAlarm> alarms);

// The name of a frequency code (empty for an unknown code).
std::string_view FrequencyName(int nCode);

// The codes -3..-1 are the chimes; every other code is an alarm's.
constexpr bool IsChimeCode(int nCode) { return nCode >= kFreqQuarterChime && nCode <= kFreqHourlyChime; }

extern std::array<CAlarm, 32> g_aAlarm;
extern std::array<CAlarm, 3> g_aChime;
extern int g_nChime;          // 0 none, 1 hourly, 2 every 30 minutes, 3 every 15 minutes
extern int g_bChimeReminder;  // a chime also opens the notification window

// Entry k of g_aChime is enabled exactly when g_nChime > k.
void EnableChimes();

// How far back a forward step of the clock is searched for alarms it skipped:
// a night's suspend or a daylight-saving hour is caught up, a clock set years
// ahead costs no more than a day's minutes.
constexpr int kCatchUpMinutes = 24 * 60;

// The once-a-second pass at the minute of now: the alarms in index order, then,
// only when no alarm fired, the chimes. Fired alarms latch the chimes for the minute.
// lastChecked is the time of the previous pass: when the clock has skipped
// minutes since, an alarm due in them rings now (once); chimes of skipped
// minutes stay silent. An invalid lastChecked (no pass yet) skips nothing.
struct CheckPassResult
{
    bool bAlarmFired = false;
    bool bChimeFired = false;
    // The clock stepped back, or forward over at least one whole minute.
    bool bClockStepped = false;
};
CheckPassResult RunCheckPass(const DateTime& lastChecked, const DateTime& now, std::span<CAlarm> alarms,
                             std::span<CAlarm> chimes);
