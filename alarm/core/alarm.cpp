// alarm.cpp - alarm and chime entries: settings, due test with its latch,
// next-alarm search, list lines, and the once-a-second check pass.
#include "alarm/core/alarm.h"

#include "alarm/core/countdown.h"
#include "base/calendar.h"
#include "base/settingsrules.h"
#include "base/strings.h"

#include <algorithm>

namespace {

constexpr int kFreqFirst = kFreqQuarterChime;
constexpr int kFreqLast = kFreqSaturday;

// The minute of a date-time: its seconds set to 0.
DateTime MinuteOf(const DateTime& when) { return DateTime {when.nYear, when.nMonth, when.nDay, when.nHour, when.nMinute, 0}; }

bool IsSameMinute(const DateTime& a, const DateTime& b)
{
    return a.nYear == b.nYear && a.nMonth == b.nMonth && a.nDay == b.nDay && a.nHour == b.nHour && a.nMinute == b.nMinute;
}

std::uint16_t Clamped(std::uint16_t nValue, int nKind)
{
    return static_cast<std::uint16_t>(ClampAlarmField(nValue, nKind));
}

} // namespace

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

std::string_view FrequencyName(int nCode, int nLanguage)
{
    if (nCode < kFreqFirst || nCode > kFreqLast)
        return {};
    return LoadMessage(kMsgFrequencyNames + nCode, nLanguage);
}

bool IsChosenSoundPath(std::string_view path)
{
    return path.starts_with('/') && path.find_first_of(std::string_view("\0\n\r", 3)) == std::string_view::npos;
}

// --- CAlarm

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
    ChosenSound = IsChosenSoundPath(settings.ChosenSound) ? settings.ChosenSound : std::string {};
    Fired = false;
    // A changed (or re-applied) alarm starts afresh: it may ring in this minute.
    LastRung = DateTime {};
    // What was snoozed was the alarm as it stood.
    Snoozed = Instant {};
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
    settings.ChosenSound = ChosenSound;
    return settings;
}

bool CAlarm::IsDueAt(const DateTime& when) const
{
    // The rules read the minute; its seconds play no part.
    const DateTime now = MinuteOf(when);
    if (IsChimeCode(Frequency)) {
        return (Frequency == kFreqHourlyChime && now.nMinute == 0) || (Frequency == kFreqHalfChime && now.nMinute == 30)
            || (Frequency == kFreqQuarterChime && (now.nMinute == 15 || now.nMinute == 45));
    }
    const bool bAtTime = now.nHour == Hour && now.nMinute == Minute;
    if (Frequency == kFreqOneTime) {
        // An invalid stored date makes the difference zero: such an alarm is due.
        return DiffSeconds(now, DateTime {Year, Month, Day, Hour, Minute, 0}) >= 0;
    }
    if (Frequency == kFreqDaily)
        return bAtTime;
    if (Frequency == kFreqWeekdays) {
        const int nDay = DayOfWeek(now);
        return bAtTime && nDay != 1 && nDay != 7;
    }
    return bAtTime && DayOfWeek(now) + 2 == Frequency;
}

bool CAlarm::CheckDue(const DateTime& when)
{
    if (!Enabled)
        return false;
    if (!IsDueAt(when)) {
        Fired = false;
        return false;
    }
    if (Fired)
        return false;
    // Latch first: a message box opened while the entry is sounded runs its
    // own loop, whose ticks must find this entry already fired.
    Fired = true;
    // This occurrence has rung before the clock was stepped back over it.
    if (IsSameMinute(LastRung, when))
        return false;
    LastRung = MinuteOf(when);
    Fire();
    return true;
}

bool CAlarm::CatchUp(const DateTime& lastChecked, const DateTime& now)
{
    if (!Enabled || IsChimeCode(Frequency) || IsDueAt(now))
        return false;
    // The skipped minutes, latest first: after lastChecked's minute and before
    // now's, no further back than the catch-up limit.
    const std::int64_t nSkipped = std::min<std::int64_t>(DiffSeconds(MinuteOf(now), MinuteOf(lastChecked)) / 60 - 1,
                                                         kCatchUpMinutes);
    for (std::int64_t n = 1; n <= nSkipped; ++n) {
        const DateTime minute = AddMinutes(MinuteOf(now), -n);
        if (!IsDueAt(minute))
            continue;
        if (IsSameMinute(LastRung, minute))
            return false;
        // It rings as it would have in its minute; the next check, outside
        // any due minute, clears the latch.
        Fired = true;
        LastRung = minute;
        Fire();
        return true;
    }
    return false;
}

void CAlarm::Fire()
{
    // A one-time alarm is used up by ringing once.
    if (Frequency == kFreqOneTime)
        Enabled = false;
}

void CAlarm::Snooze(const Instant& now) { Snoozed = AddSeconds(now, std::int64_t {kSnoozeMinutes} * 60); }

bool TakeDueMoment(Instant& when, const Instant& now)
{
    if (!IsValidInstant(when) || !IsValidInstant(now))
        return false;
    const std::int64_t nLate = DiffSeconds(now, when);
    if (nLate < 0)
        return false;
    when = Instant {};
    // Over a day late (a machine that slept for days): dropped, as a missed
    // alarm would be.
    return nLate <= std::int64_t {kCatchUpMinutes} * 60;
}

bool CAlarm::CheckSnooze(const Instant& now) { return TakeDueMoment(Snoozed, now); }

void CAlarm::FormatLine(std::string& strLine) const
{
    if (!Enabled) {
        strLine = "  | " + Reminder;
        return;
    }
    strLine = "E | ";
    if (!Reminder.empty())
        strLine += FormatText("%s - ", Reminder.c_str());
    strLine += TimeText();
}

std::string CAlarm::SpokenLine() const
{
    if (!Enabled)
        return Reminder.empty() ? "empty" : Reminder + ", off";
    return (Reminder.empty() ? std::string {} : Reminder + ", ") + TimeText() + ", on";
}

std::string CAlarm::TimeText() const
{
    if (Frequency == kFreqOneTime)
        return FormatText("%.2d:%.2d %.2d/%.2d/%.4d", int {Hour}, int {Minute}, int {Month}, int {Day}, int {Year});
    const std::string name(FrequencyName(Frequency));
    return FormatText("%s %.2d:%.2d", name.c_str(), int {Hour}, int {Minute});
}

bool IsPossibleSnooze(const CAlarm& alarm, const Instant& now)
{
    return alarm.IsSnoozed() && !alarm.Reminder.empty()
        && DiffSeconds(alarm.Snoozed, now) <= std::int64_t {kSnoozeMinutes} * 60;
}

bool MoveSnoozes(std::span<CAlarm> alarms, std::int64_t nSeconds)
{
    bool bMoved = false;
    for (CAlarm& alarm : alarms) {
        if (!alarm.IsSnoozed() || nSeconds == 0)
            continue;
        alarm.Snoozed = AddSeconds(alarm.Snoozed, nSeconds);
        bMoved = true;
    }
    return bMoved;
}

// --- the tables

namespace {

// The first occurrence of an alarm's rule at or after from (seconds count).
DateTime NextOccurrence(const AlarmSettings& s, const DateTime& from)
{
    const DateTime today {from.nYear, from.nMonth, from.nDay, s.Hour, s.Minute, 0};
    DateTime next;
    if (s.Frequency == kFreqOneTime) {
        next = DateTime {s.Year, s.Month, s.Day, s.Hour, s.Minute, 0};
    } else if (s.Frequency == kFreqDaily) {
        next = today;
        if (IsEarlier(next, from))
            next = AddDays(next, 1);
    } else if (s.Frequency == kFreqWeekdays) {
        next = today;
        if (IsEarlier(next, from))
            next = AddDays(next, 1);
        const int nDay = DayOfWeek(next);
        if (nDay == 1)
            next = AddDays(next, 1);
        else if (nDay == 7)
            next = AddDays(next, 2);
    } else {
        // In 64 bits: a code far outside 3..9 must not overflow; its
        // occurrence then lies outside the calendar and is no candidate.
        next = AddDays(today, std::int64_t {s.Frequency} - kFreqSunday + 1 - DayOfWeek(from));
        if (IsEarlier(next, from))
            next = AddDays(next, 7);
    }
    return next;
}

// The next alarm after now by the rules, and the snoozed rings among them
// unless bSnoozes is false. A snoozed ring lies the real seconds between two
// moments away, a rule's occurrence the seconds of the local calendar.
NextAlarm FindNextOf(const Instant& moment, std::span<const CAlarm> alarms, bool bSnoozes)
{
    const DateTime& now = moment.local;
    NextAlarm best;
    std::int64_t nBestDiff = 0;
    for (int i = 0; i < static_cast<int>(alarms.size()); ++i) {
        const CAlarm& alarm = alarms[static_cast<std::size_t>(i)];
        // A snoozed ring rings at its own moment, the alarm on or off.
        if (bSnoozes && alarm.IsSnoozed() && DiffSeconds(alarm.Snoozed, moment) > 0) {
            const std::int64_t nDiff = DiffSeconds(alarm.Snoozed, moment);
            if (best.nIndex < 0 || nDiff < nBestDiff) {
                best.nIndex = i;
                best.when = alarm.Snoozed.local;
                best.bSnoozed = true;
                best.snoozed = alarm.Snoozed;
                nBestDiff = nDiff;
                best.nDays = static_cast<int>(CalendarDaysBetween(now, alarm.Snoozed.local));
            }
        }
        if (!alarm.Enabled)
            continue;
        const AlarmSettings s = alarm.GetSettings();
        DateTime next = NextOccurrence(s, now);
        // An occurrence that has rung already (the clock was stepped back over
        // it) stays silent: the one after it is the next.
        if (s.Frequency != kFreqOneTime && IsEarlier(now, next) && IsSameMinute(alarm.LastRung, next)) {
            DateTime after = next;
            after.nSecond = 1;
            next = NextOccurrence(s, after);
        }
        const std::int64_t nDiff = DiffSeconds(next, now);
        if (nDiff <= 0)
            continue;
        if (best.nIndex < 0 || nDiff < nBestDiff) {
            best.nIndex = i;
            best.when = next;
            best.bSnoozed = false;
            best.snoozed = Instant {};
            nBestDiff = nDiff;
            best.nDays = static_cast<int>(CalendarDaysBetween(now, next));
        }
    }
    return best;
}

} // namespace

NextAlarm FindNext(const Instant& now, std::span<const CAlarm> alarms) { return FindNextOf(now, alarms, true); }

int FindNextAlarm(const Instant& now, std::span<const CAlarm> alarms, int& nDays)
{
    const NextAlarm next = FindNext(now, alarms);
    nDays = next.nDays;
    return next.nIndex;
}

CheckPassResult RunCheckPass(const DateTime& lastChecked, const Instant& moment, std::span<CAlarm> alarms,
                             std::span<CAlarm> chimes, Countdown* pTimer)
{
    const DateTime& now = moment.local;
    CheckPassResult result;
    const bool bCompared = IsValidDateTime(lastChecked) && IsValidDateTime(now);
    const std::int64_t nStep = bCompared ? DiffSeconds(MinuteOf(now), MinuteOf(lastChecked)) : 0;
    // Minutes lie between the two passes: the machine slept, the process was
    // stopped, or the wall clock (or its zone) jumped ahead.
    const bool bSkipped = nStep > 60;
    result.bClockStepped = bSkipped || (bCompared && DiffSeconds(now, lastChecked) < 0);
    // A latch holds for the minute of the pass that set it: a clock that
    // passes once a second clears it at the first check outside that minute.
    // One that slept, or was stepped, from one due minute straight into
    // another (a daily alarm a day later, a chime latched by an alarm and the
    // next quarter) must find it clear as well.
    if (bCompared && nStep != 0) {
        for (CAlarm& alarm : alarms)
            alarm.Fired = false;
        for (CAlarm& chime : chimes)
            chime.Fired = false;
    }

    // Every alarm is tested, so several can fire in one pass, in index order.
    for (std::size_t i = 0; i < alarms.size() && i < kAlarmCount; ++i) {
        CAlarm& alarm = alarms[i];
        // A snoozed ring due with the alarm's own occurrence rings once.
        const bool bSnoozeDue = alarm.CheckSnooze(moment);
        if (alarm.CheckDue(now) || (bSkipped && alarm.CatchUp(lastChecked, now)) || bSnoozeDue) {
            result.bAlarmFired = true;
            result.alarmsFired.set(i);
        }
    }
    // The timer rings at its second, as an alarm: a chime of the same minute
    // stays silent.
    if (pTimer && pTimer->CheckDue(moment)) {
        result.bAlarmFired = true;
        result.bTimerFired = true;
    }
    if (result.bAlarmFired) {
        // A chime of the same minute stays silent: the alarm has rung. Its
        // occurrence counts as done, should the clock step back over it.
        for (CAlarm& chime : chimes) {
            chime.Fired = true;
            if (chime.Enabled && chime.IsDueAt(now))
                chime.LastRung = MinuteOf(now);
        }
        return result;
    }
    for (std::size_t k = 0; k < chimes.size() && k < kChimeCount; ++k) {
        if (chimes[k].CheckDue(now)) {
            result.bChimeFired = true;
            result.chimesFired.set(k);
        }
    }
    return result;
}

DateTime NextDueMinute(const DateTime& now, std::span<const CAlarm> alarms, std::span<const CAlarm> chimes)
{
    // An entry due in this very minute that no pass has latched yet (set a
    // moment ago, or the clock went out of sight before its pass) is due now.
    const auto bUnchecked = [&](const CAlarm& entry) { return entry.Enabled && !entry.Fired && entry.IsDueAt(now); };
    if (std::any_of(alarms.begin(), alarms.end(), bUnchecked) || std::any_of(chimes.begin(), chimes.end(), bUnchecked))
        return MinuteOf(now);
    DateTime due = FindNextOf(Instant {now}, alarms, false).when;
    // The chimes fall due at least once an hour: the next hour's minutes
    // hold the next one of every enabled chime.
    const DateTime minute = MinuteOf(now);
    for (int n = 1; n <= 60; ++n) {
        const DateTime candidate = AddMinutes(minute, n);
        if (IsValidDateTime(due) && !IsEarlier(candidate, due))
            break;
        const bool bChime = std::any_of(chimes.begin(), chimes.end(), [&](const CAlarm& chime) {
            return chime.Enabled && chime.IsDueAt(candidate);
        });
        if (bChime)
            return candidate;
    }
    return due;
}
