// countdown.cpp - the clock's timer.
#include "alarm/core/countdown.h"

#include "base/settingsrules.h"

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

} // namespace

std::string TimerReminder(std::string_view reminder)
{
    // A reminder from a command line may hold tabs or line breaks; the window
    // shows one line.
    std::string tidy;
    for (const char c : reminder)
        tidy += IsControl(static_cast<unsigned char>(c)) ? ' ' : c;
    const std::size_t nFirst = tidy.find_first_not_of(' ');
    if (nFirst == std::string::npos)
        return std::string(kDefaultTimerReminder);
    tidy = tidy.substr(nFirst, tidy.find_last_not_of(' ') - nFirst + 1);
    return CutToChars(tidy, kReminderChars);
}

void Countdown::Start(const Instant& now, int nSeconds, std::string_view reminder)
{
    if (!IsTimerLength(nSeconds))
        return;
    Length = nSeconds;
    Reminder = TimerReminder(reminder);
    End = AddSeconds(now, nSeconds);
}

std::int64_t Countdown::SecondsLeft(const Instant& now) const
{
    if (!IsRunning() || !IsValidInstant(now))
        return 0;
    const std::int64_t nLeft = DiffSeconds(End, now);
    return nLeft > 0 ? nLeft : 0;
}

bool Countdown::CheckDue(const Instant& now) { return TakeDueMoment(End, now); }

void Countdown::Snooze(const Instant& now) { End = AddSeconds(now, std::int64_t {kSnoozeMinutes} * 60); }

bool Countdown::MoveWithClock(std::int64_t nSeconds)
{
    if (!IsRunning() || nSeconds == 0)
        return false;
    End = AddSeconds(End, nSeconds);
    return true;
}

std::string Countdown::TimeText() const { return "Timer " + MinutesSecondsText(Length); }

bool IsPossibleTimer(const Countdown& timer, const Instant& now)
{
    return timer.IsRunning() && DiffSeconds(timer.End, now) <= kLongestTimer;
}

bool TimerComesFirst(const Countdown& timer, const NextAlarm& next, const Instant& now)
{
    if (!timer.IsRunning())
        return false;
    if (next.nIndex < 0)
        return true;
    if (next.bSnoozed)
        return DiffSeconds(timer.End, next.snoozed) < 0;
    // An alarm's rule names a minute of the local calendar: the timer's end
    // is read in now's offset to compare with it.
    const Instant end = InstantAtUtc(UtcSeconds(timer.End), now.nUtcOffset);
    return IsEarlier(end.local, next.when);
}

std::string TimerSpokenText(const Countdown& timer, const Instant& now)
{
    return "Timer: " + DurationInWords(timer.SecondsLeft(now)) + " left";
}
