// clockticker.cpp - the clock's wake-up without a window.
#include "clock/core/clockticker.h"

#include "alarm/core/missedalarms.h"
#include "base/clocksource.h"
#include "base/tickschedule.h"

#include <algorithm>

ClockTicker::ClockTicker(AlarmTable& table)
    : ClockTicker(table,
                  TableChanges {[&table](const DateTime& lastChecked, const Instant& now) {
                                    return table.RunCheckPass(lastChecked, now);
                                },
                                [&table](const DateTime& lastRun, const DateTime& start) {
                                    return TakeUpFromLastRun(lastRun, start, table.Alarms(), table.Chimes());
                                },
                                [&table](std::int64_t nSeconds) { return table.MoveSnoozes(nSeconds); }})
{
}

void ClockTicker::Start()
{
    m_snapshot.Update();
    m_lastChecked = m_snapshot.Now();
}

void ClockTicker::TakeUpFrom(const DateTime& lastRun)
{
    m_lastChecked = m_changes.takeUpFromLastRun(lastRun, m_snapshot.Now());
}

int ClockTicker::SleptQuietly()
{
    // As if a pass had run in the minute before this one.
    const LocalTime now = ReadLocalClock();
    const DateTime minute {now.nYear, now.nMonth, now.nDay, now.nHour, now.nMinute, 0};
    const DateTime before = AddMinutes(minute, -1);
    if (!IsValidDateTime(m_lastChecked) || IsEarlier(m_lastChecked, before))
        m_lastChecked = before;
    return NextTickDelay(false, 0, now.nMillisecond);
}

ClockTicker::Tick ClockTicker::Step()
{
    Tick tick;
    const ClockSnapshot before = m_snapshot;
    const DateTime last = before.Now();
    m_snapshot.Update();
    const DateTime& now = m_snapshot.Now();
    ++m_counters.nTicks;

    // How far the wall clock moved beyond the real time that passed: a
    // setting of it (a suspend moves both, a daylight-saving change neither
    // on the time line). Below a second it is the readings' own spread.
    const std::int64_t nSetMs = (m_snapshot.UtcMs() - before.UtcMs()) - (m_snapshot.RealTimeMs() - before.RealTimeMs());
    if (IsValidDateTime(last) && (nSetMs >= 1000 || nSetMs <= -1000) && m_changes.moveSnoozes)
        tick.bSnoozesMoved = m_changes.moveSnoozes((nSetMs + (nSetMs > 0 ? 500 : -500)) / 1000);

    // A new day moves every alarm's date line a day closer, before the checks.
    if (now.nDay != last.nDay) {
        ++m_counters.nDayChanges;
        tick.bNewDay = true;
    }
    if (now.nSecond == last.nSecond && DiffSeconds(now, last) == 0)
        return tick;
    ++m_counters.nSecondChanges;
    tick.bNewSecond = true;
    tick.bNewMinute = now.nMinute != last.nMinute || now.nHour != last.nHour;
    tick.pass = m_changes.runCheckPass(m_lastChecked, m_snapshot.NowInstant());
    m_lastChecked = now;
    if (tick.pass.bAlarmFired)
        StartRing(RingKind::Alarm);
    if (tick.pass.bChimeFired)
        StartRing(RingKind::Chime);
    return tick;
}

ClockTicker::RingStep ClockTicker::StepRing(RingKind kind, int nInterval)
{
    int& nRing = RingOf(kind);
    nRing -= nInterval;
    if (nRing <= 0) {
        nRing = 0;
        return RingStep {true, false};
    }
    return RingStep {false, m_blink.Step(ReadTickCount()) == 1};
}

int ClockTicker::NextDelay(bool bBusy, int nInterval) const
{
    return NextTickDelay(bBusy, nInterval, m_snapshot.MillisecondSinceReading());
}

std::optional<std::int64_t> ClockTicker::DelayToNextDue() const
{
    // A snoozed ring and the timer: their own moments, whatever the local
    // clock does meanwhile.
    const auto delayTo = [this](const Instant& when) {
        return DiffSeconds(when, m_snapshot.NowInstant()) * 1000 - m_snapshot.MillisecondSinceReading() + kSecondMargin;
    };
    std::optional<std::int64_t> nMomentDelay;
    if (const NextAlarm next = FindNext(m_snapshot.NowInstant(), m_table.Alarms()); next.bSnoozed)
        nMomentDelay = delayTo(next.snoozed);
    if (const Countdown& timer = m_table.Timer(); timer.IsRunning()) {
        const std::int64_t nTimerDelay = delayTo(timer.End);
        nMomentDelay = nMomentDelay ? std::min(*nMomentDelay, nTimerDelay) : nTimerDelay;
    }
    const DateTime due = NextDueMinute(m_snapshot.Now(), m_table.Alarms(), m_table.Chimes());
    const std::optional<std::int64_t> nDue = EpochOfLocalTime(due);
    const std::optional<std::int64_t> nNow = EpochOfLocalTime(m_snapshot.Now());
    if (!nDue || !nNow)
        return nMomentDelay;
    // An entry due in this minute and not checked yet is checked at the next
    // second, as a ticking clock would check it.
    if (*nDue <= *nNow)
        return NextDelay(false, 0);
    // As the ticks: kSecondMargin late, so that the wake-up finds the minute begun.
    const std::int64_t nDelay = (*nDue - *nNow) * 1000 - m_snapshot.MillisecondSinceReading() + kSecondMargin;
    return nMomentDelay ? std::min(*nMomentDelay, nDelay) : nDelay;
}
