// clockcontroller.cpp - runs the clock.
#include "clock/clockcontroller.h"

#include "base/clocksource.h"
#include "state/alarmschedule.h"

#include <QTimerEvent>

ClockController::ClockController(AlarmSchedule& alarms, AlarmFirer& firer, QObject* pParent)
    : QObject(pParent)
    , m_alarms(alarms)
    , m_firer(firer)
    , m_ticker(alarms.Table())
{
    // Whatever changed the alarms may have changed the next one.
    connect(&alarms, &AlarmSchedule::alarmsChanged, this, &ClockController::FollowNextAlarm);
}

ClockController::~ClockController() = default;

void ClockController::TakeUpFrom(const DateTime& lastRun) { m_ticker.TakeUpFrom(lastRun); }

bool ClockController::StartTicking()
{
    FollowNextAlarm();
    return ArmNextTick();
}

void ClockController::FollowNextAlarm()
{
    const NextAlarm next = FindNext(m_ticker.Snapshot().Now(), m_alarms.Table().Alarms());
    m_wake.Follow(next.nIndex >= 0 ? EpochOfLocalTime(next.when) : std::nullopt);
}

void ClockController::StopTicking() { m_timers.Kill(kTimerClock); }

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
    const int nDelay = m_ticker.NextDelay(bBusy, m_nInterval);
    // A ring or a drag keeps its period running; at rest every wake-up aims
    // at the next second afresh, so a step of the wall clock is followed at once.
    if (bBusy && m_timers.Period(kTimerClock) == nDelay)
        return true;
    return m_timers.Set(kTimerClock, nDelay, true) != 0;
}

void ClockController::timerEvent(QTimerEvent* pEvent)
{
    if (m_timers.IdOf(*pEvent) != kTimerClock) {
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
    m_alarms.Table().FireEntries(pass, m_firer, m_ticker.Snapshot().Now());
}

void ClockController::StepRing(RingKind kind)
{
    const ClockTicker::RingStep step = m_ticker.StepRing(kind, m_nInterval);
    if (step.bEnded)
        emit ringEnded(kind);
    else
        emit ringBlinked(kind, step.bBlinkOn);
}
