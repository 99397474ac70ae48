// clockcontroller.cpp - runs the clock.
#include "clock/clockcontroller.h"

#include "base/clocksource.h"
#include "platform/timerstart.h"
#include "state/alarmschedule.h"

#include <QTimerEvent>

#include <algorithm>

ClockController::ClockController(AlarmSchedule& alarms, AlarmFirer& firer, QObject* pParent)
    : QObject(pParent)
    , m_alarms(alarms)
    , m_firer(firer)
    , m_ticker(alarms.Table(), ClockTicker::TableChanges {
                                   [&alarms](const DateTime& lastChecked, const Instant& now) {
                                       return alarms.RunCheckPass(lastChecked, now);
                                   },
                                   [&alarms](const DateTime& lastRun, const DateTime& start) {
                                       return alarms.TakeUpFromLastRun(lastRun, start);
                                   },
                                   [&alarms](std::int64_t nSeconds) { return alarms.MoveSnoozes(nSeconds); }})
{
    // Whatever changed the alarms may have changed the next one.
    connect(&alarms, &AlarmSchedule::alarmsChanged, this, [this](AlarmSchedule::Change why) {
        // A ring is followed by the wake-up that rang it.
        if (why != AlarmSchedule::Change::Rang)
            FollowChangedAlarms();
    });
    connect(&alarms, &AlarmSchedule::chimesChanged, this, &ClockController::FollowChangedAlarms);
    connect(&m_sleep, &SleepTimer::wokeUp, this, &ClockController::WakeFromSleep);
}

ClockController::~ClockController() = default;

void ClockController::TakeUpFrom(const DateTime& lastRun) { m_ticker.TakeUpFrom(lastRun); }

bool ClockController::StartTicking()
{
    m_bTicking = true;
    FollowNextAlarm();
    if (!ArmNextTick()) {
        m_bTicking = false;
        return false;
    }
    return true;
}

void ClockController::FollowNextAlarm()
{
    const AlarmTable& table = m_alarms.Table();
    const NextAlarm next = FindNext(m_ticker.Snapshot().NowInstant(), table.Alarms());
    std::optional<std::int64_t> at;
    if (next.nIndex >= 0)
        at = next.bSnoozed ? std::optional(UtcSeconds(next.snoozed)) : EpochOfLocalTime(next.when);
    // The timer's second, when it comes first.
    if (const Countdown& timer = table.Timer(); timer.IsRunning())
        at = at ? std::min(*at, UtcSeconds(timer.End)) : UtcSeconds(timer.End);
    m_wake.Follow(at);
}

void ClockController::FollowChangedAlarms()
{
    FollowNextAlarm();
    if (!m_bAsleep)
        return;
    // Asleep, the passes left out would have found nothing due under the old
    // alarms; the new ones are checked at the next second, as a ticking clock
    // would check them, and the sleep after it aims at their next minute.
    m_sleep.Arm(m_ticker.SleptQuietly());
}

void ClockController::StopTicking()
{
    m_bTicking = false;
    m_bAsleep = false;
    StopWakeTimer();
    m_sleep.Disarm();
}

void ClockController::SetWindowSeen(bool bSeen)
{
    if (bSeen == m_bWindowSeen)
        return;
    m_bWindowSeen = bSeen;
    FollowSight();
}

void ClockController::SetScreenSaverActive(bool bActive)
{
    if (bActive == m_bScreenSaver)
        return;
    m_bScreenSaver = bActive;
    FollowSight();
}

void ClockController::FollowSight()
{
    if (!m_bTicking)
        return;
    if (IsFaceSeen()) {
        // Seen again: the clock is read and every view follows now, before the
        // face is painted; the wake-up after it is the next second.
        if (m_bAsleep)
            Tick();
        return;
    }
    // Out of sight from the snapshot of the last wake-up. A clock already
    // asleep keeps its timer: its snapshot may be hours old, and the minute
    // it sleeps until has not changed.
    if (!m_bAsleep)
        ArmNextTick();
}

void ClockController::WakeFromSleep()
{
    if (!m_bAsleep)
        return;
    Tick();
    // Nothing rang (a ring keeps it awake until it has run down): back to sleep.
    if (m_bAsleep)
        emit fellAsleep();
}

void ClockController::SetFollowingPointer(bool bFollowing)
{
    if (bFollowing == m_bFollowingPointer)
        return;
    m_bFollowingPointer = bFollowing;
    // The window follows the pointer at every timer period while dragged;
    // back at rest the next wake-up is the next second.
    if (IsTicking())
        ArmNextTick();
}

bool ClockController::ArmNextTick()
{
    const bool bBusy = IsBusy();
    if (!IsFaceSeen() && !bBusy) {
        // Nobody sees the face: no wake-up but the next minute at which an
        // alarm or a chime is due. The passes in between would find nothing,
        // and the first pass after the sleep looks back over the minutes it
        // skipped, as after a suspend.
        StopWakeTimer();
        m_sleep.Arm(m_ticker.DelayToNextDue());
        if (!m_bAsleep) {
            m_bAsleep = true;
            emit fellAsleep();
        }
        return true;
    }
    if (m_bAsleep) {
        m_bAsleep = false;
        m_sleep.Disarm();
    }
    const int nDelay = m_ticker.NextDelay(bBusy, m_nInterval);
    // A ring or a drag keeps its period running; at rest every wake-up aims
    // at the next second afresh, so a step of the wall clock is followed at once.
    if (bBusy && ArmedDelay() == nDelay)
        return true;
    StopWakeTimer();
    // Precise: the wake-up is aimed at the millisecond after the second.
    m_nWakeTimer = StartTimer(*this, nDelay, Qt::PreciseTimer);
    m_nWakeDelay = nDelay;
    return m_nWakeTimer != 0;
}

void ClockController::StopWakeTimer()
{
    if (m_nWakeTimer != 0)
        killTimer(m_nWakeTimer);
    m_nWakeTimer = 0;
}

void ClockController::timerEvent(QTimerEvent* pEvent)
{
    if (m_nWakeTimer == 0 || pEvent->timerId() != m_nWakeTimer) {
        QObject::timerEvent(pEvent);
        return;
    }
    Tick();
}

void ClockController::Tick()
{
    emit wokeUp();
    const ClockTicker::Tick tick = m_ticker.Step();
    if (tick.bNewDay)
        emit dayChanged();
    if (tick.bNewSecond) {
        emit secondChanged();
        if (tick.bNewMinute)
            emit minuteChanged();
        FireEntries(tick.pass);
        if (tick.pass.bAlarmFired)
            emit alarmRang();
        else if (tick.pass.bClockStepped)
            emit clockStepped();
    }
    // Moved with a setting of the wall clock: kept, and followed by the
    // indicator and the wake-up timer. A ring of this wake-up has kept them
    // already.
    if (tick.bSnoozesMoved && !tick.pass.bAlarmFired)
        m_alarms.TellSnoozesMoved();
    // A new day, a ring or a jump of the clock: the next alarm may be another.
    if (tick.bNewDay || tick.pass.bAlarmFired || tick.pass.bClockStepped)
        FollowNextAlarm();
    // The rings step on every wake-up.
    if (m_ticker.Ring(RingKind::Alarm) > 0)
        StepRing(RingKind::Alarm);
    if (m_ticker.Ring(RingKind::Chime) > 0)
        StepRing(RingKind::Chime);
    // A timer stopped meanwhile (the clock closing) stays stopped.
    if (IsTicking())
        ArmNextTick();
}

void ClockController::FireEntries(const CheckPassResult& pass)
{
    m_alarms.FireEntries(pass, m_firer, m_ticker.Snapshot().Now());
}

void ClockController::StepRing(RingKind kind)
{
    const ClockTicker::RingStep step = m_ticker.StepRing(kind, m_nInterval);
    if (step.bEnded)
        emit ringEnded(kind);
    else
        emit ringBlinked(kind, step.bBlinkOn);
}
