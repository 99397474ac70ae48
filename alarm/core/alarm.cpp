// alarm.cpp - alarm and chime entries: settings, due test with its latch,
// next-alarm search, list lines, and the once-a-second check pass.
#include "alarm/core/alarm.h"

#include "alarm/core/calendar.h"
#include "app/core/settingsrules.h"
#include "res/core/strings.h"

std::array<CAlarm, 32> g_aAlarm;
std::array<CAlarm, 3> g_aChime;
int g_nChime = 0;
int g_bChimeReminder = 0;

namespace {

AlarmFirer* s_pFirer = nullptr;

// Frequency names are strings 10003 + code for the codes -3..9.
constexpr int kFreqNameBase = 10003;
constexpr int kFreqFirst = kFreqQuarterChime;
constexpr int kFreqLast = kFreqSaturday;

std::uint16_t Clamped(std::uint16_t nValue, int nKind)
{
    return static_cast<std::uint16_t>(ClampAlarmField(nValue, nKind));
}

} // namespace

void SetAlarmFirer(AlarmFirer* pFirer) { s_pFirer = pFirer; }

int ClampAlarmField(int nValue, int nKind)
{
    switch (nKind) {
    case kFieldHour: return (nValue >= 0 && nValue <= 23) ? nValue : 0;
    case kFieldMinute: return (nValue >= 0 && nValue <= 59) ? nValue : 0;
    case kFieldMonth: return (nValue >= 1 && nValue <= 12) ? nValue : 1;
    case kFieldDay: return (nValue >= 1 && nValue <= 31) ? nValue : 1;
    case kFieldYear: return nValue >= 0 ? nValue : 0;
    default: return nValue;
    }
}

std::string_view FrequencyName(int nCode)
{
    if (nCode < kFreqFirst || nCode > kFreqLast)
        return {};
    return LoadMessage(kFreqNameBase + nCode);
}

// --- CAlarm

CAlarm::CAlarm(const CAlarm& other) { *this = other; }

CAlarm& CAlarm::operator=(const CAlarm& other)
{
    if (this != &other) {
        Enabled = other.Enabled;
        Fired = other.Fired;
        Frequency = other.Frequency;
        Year = other.Year;
        Month = other.Month;
        Day = other.Day;
        Hour = other.Hour;
        Minute = other.Minute;
        Reminder = other.Reminder;
        SoundFile = other.SoundFile;
    }
    return *this;
}

CAlarm::~CAlarm() { Popup = nullptr; }

void CAlarm::SetSettings(const AlarmSettings& settings)
{
    Frequency = settings.Frequency;
    Year = Clamped(settings.Year, kFieldYear);
    Month = Clamped(settings.Month, kFieldMonth);
    Day = Clamped(settings.Day, kFieldDay);
    Hour = Clamped(settings.Hour, kFieldHour);
    Minute = Clamped(settings.Minute, kFieldMinute);
    // The fields hold at most 32 and 260 characters.
    Reminder = CutToChars(settings.Reminder, kReminderChars);
    SoundFile = CutToChars(settings.SoundFile, kSoundFileChars);
    Fired = 0;
}

AlarmSettings CAlarm::GetSettings() const
{
    AlarmSettings settings;
    settings.Frequency = Frequency;
    settings.Year = Clamped(Year, kFieldYear);
    settings.Month = Clamped(Month, kFieldMonth);
    settings.Day = Clamped(Day, kFieldDay);
    settings.Hour = Clamped(Hour, kFieldHour);
    settings.Minute = Clamped(Minute, kFieldMinute);
    settings.Reminder = Reminder;
    settings.SoundFile = SoundFile;
    return settings;
}

int CAlarm::CheckDue(const DateTime& when)
{
    if (Enabled == 0)
        return 0;

    // The rules read the minute; its seconds play no part.
    const DateTime now {when.nYear, when.nMonth, when.nDay, when.nHour, when.nMinute, 0};
    bool bDue = false;
    if (IsChimeCode(Frequency)) {
        bDue = (Frequency == kFreqHourlyChime && now.nMinute == 0) || (Frequency == kFreqHalfChime && now.nMinute == 30)
            || (Frequency == kFreqQuarterChime && (now.nMinute == 15 || now.nMinute == 45));
    } else {
        const bool bAtTime = now.nHour == Hour && now.nMinute == Minute;
        if (Frequency == kFreqOneTime) {
            // An invalid stored date makes the difference zero: such an alarm is due.
            bDue = DiffSeconds(now, DateTime {Year, Month, Day, Hour, Minute, 0}) >= 0;
        } else if (Frequency == kFreqDaily) {
            bDue = bAtTime;
        } else if (Frequency == kFreqWeekdays) {
            const int nDay = DayOfWeek(now);
            bDue = bAtTime && nDay != 1 && nDay != 7;
        } else {
            bDue = bAtTime && DayOfWeek(now) + 2 == Frequency;
        }
    }

    if (!bDue) {
        Fired = 0;
        return 0;
    }
    if (Fired != 0)
        return 0;
    // Latch first: a message box opened inside the firing runs its own loop,
    // whose ticks must find this entry already fired.
    Fired = 1;
    Fire();
    return 1;
}

void CAlarm::Fire()
{
    // A one-time alarm is used up by ringing once.
    if (Frequency == kFreqOneTime)
        Enabled = 0;
    if (s_pFirer)
        s_pFirer->Fire(*this);
}

void CAlarm::FormatLine(std::string& strLine) const
{
    if (Enabled != 1) {
        strLine = "  | " + Reminder;
        return;
    }
    strLine = "E | ";
    if (!Reminder.empty())
        strLine += FormatText("%s - ", Reminder.c_str());
    strLine += TimeText();
}

std::string CAlarm::TimeText() const
{
    if (Frequency == kFreqOneTime)
        return FormatText("%.2d:%.2d %.2d/%.2d/%.4d", int {Hour}, int {Minute}, int {Month}, int {Day}, int {Year});
    const std::string name(FrequencyName(Frequency));
    return FormatText("%s %.2d:%.2d", name.c_str(), int {Hour}, int {Minute});
}

// --- the tables

int FindNextAlarm(const DateTime& now, std::span<const CAlarm> alarms, int& nDays)
{
    const int nToday = DayOfWeek(now);

    int nBest = -1;
    std::int64_t nBestDiff = 0;
    std::int64_t nBestDays = -1;
    for (int i = 0; i < static_cast<int>(alarms.size()); ++i) {
        const CAlarm& alarm = alarms[static_cast<std::size_t>(i)];
        if (alarm.Enabled == 0)
            continue;
        const AlarmSettings s = alarm.GetSettings();
        const DateTime today {now.nYear, now.nMonth, now.nDay, s.Hour, s.Minute, 0};
        DateTime next;
        if (s.Frequency == kFreqOneTime) {
            next = DateTime {s.Year, s.Month, s.Day, s.Hour, s.Minute, 0};
        } else if (s.Frequency == kFreqDaily) {
            next = today;
            if (IsEarlier(next, now))
                next = AddDays(next, 1);
        } else if (s.Frequency == kFreqWeekdays) {
            next = today;
            if (IsEarlier(next, now))
                next = AddDays(next, 1);
            const int nDay = DayOfWeek(next);
            if (nDay == 1)
                next = AddDays(next, 1);
            else if (nDay == 7)
                next = AddDays(next, 2);
        } else {
            // In 64 bits: a code far outside 3..9 must not overflow; its
            // occurrence then lies outside the calendar and is no candidate.
            next = AddDays(today, std::int64_t {s.Frequency} - kFreqSunday + 1 - nToday);
            if (IsEarlier(next, now))
                next = AddDays(next, 7);
        }
        const std::int64_t nDiff = DiffSeconds(next, now);
        if (nDiff <= 0)
            continue;
        if (nBest < 0 || nDiff < nBestDiff) {
            nBest = i;
            nBestDiff = nDiff;
            nBestDays = CalendarDaysBetween(now, next);
        }
    }
    nDays = static_cast<int>(nBestDays);
    return nBest;
}

void EnableChimes()
{
    for (int k = 0; k < static_cast<int>(g_aChime.size()); ++k)
        g_aChime[static_cast<std::size_t>(k)].Enabled = g_nChime > k ? 1 : 0;
}

CheckPassResult RunCheckPass(const DateTime& now, std::span<CAlarm> alarms, std::span<CAlarm> chimes)
{
    CheckPassResult result;
    // Every alarm is tested, so several can fire in one pass, in index order.
    for (CAlarm& alarm : alarms) {
        if (alarm.CheckDue(now) != 0)
            result.bAlarmFired = true;
    }
    if (result.bAlarmFired) {
        // A chime of the same minute stays silent: the alarm has rung.
        for (CAlarm& chime : chimes)
            chime.Fired = 1;
        return result;
    }
    for (CAlarm& chime : chimes) {
        if (chime.CheckDue(now) != 0)
            result.bChimeFired = true;
    }
    return result;
}
