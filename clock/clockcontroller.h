// clockcontroller.h - runs the clock: wakes once a second (every timer period
// while a ring blinks or the round window follows a drag), reads the clock,
// runs the check pass, sounds what fired and tells the views what changed.
#pragma once

#include "clock/core/clockticker.h"
#include "platform/timerset.h"
#include "platform/waketimer.h"

#include <QObject>

class AlarmFirer;
class AlarmSchedule;

class ClockController : public QObject
{
    Q_OBJECT

public:
    // The alarms it checks, and who sounds and shows the entries that fire.
    ClockController(AlarmSchedule& alarms, AlarmFirer& firer, QObject* pParent = nullptr);
    ~ClockController() override;

    // Reads the clock at start (the settings' time rules read the snapshot).
    void ReadClockAtStart() { m_ticker.Start(); }
    // Takes a new snapshot without waking anyone or checking the alarms.
    void ReadClock() { m_ticker.Read(); }
    // Where the first check pass takes up from: the last pass of the previous
    // run (see ClockTicker::TakeUpFrom).
    void TakeUpFrom(const DateTime& lastRun);
    // The time of the last check pass: what the settings keep for the next run.
    const DateTime& LastChecked() const { return m_ticker.LastChecked(); }
    // Starts waking; false when no timer could be had.
    bool StartTicking();
    void StopTicking();
    bool IsTicking() const { return m_timers.Period(kTimerClock) != 0; }
    // The delay the next wake-up is armed with, in milliseconds; 0 when not ticking.
    int ArmedDelay() const { return m_timers.Period(kTimerClock); }
    // The period of the wake-ups while busy, in milliseconds (TIMER/Interval).
    int Interval() const { return m_nInterval; }
    void SetInterval(int nInterval) { m_nInterval = nInterval; }

    // While the round window follows a drag it moves every timer period.
    void SetFollowingPointer(bool bFollowing);

    const ClockSnapshot& Snapshot() const { return m_ticker.Snapshot(); }
    const ClockTicker::Counters& Counters() const { return m_ticker.Count(); }
    int Ring(RingKind kind) const { return m_ticker.Ring(kind); }
    // The timer that wakes a suspended computer for the next alarm.
    const WakeTimer& Wake() const { return m_wake; }

    // One wake-up, as the timer delivers it (tests deliver it themselves);
    // a clock that ticks arms its next wake-up.
    void Tick();

signals:
    // Before the clock is read: the round window follows a drag.
    void wokeUp();
    void dayChanged();
    // A new second (or any step of the clock): the caption and the face move.
    void secondChanged();
    void minuteChanged();
    // An alarm has rung: the indicator shows the next one.
    void alarmRang();
    // The clock jumped with no alarm ringing: the next alarm may be another.
    void clockStepped();
    // A running ring's icon blinks; once it has run down, the indicator
    // shows its pictures again.
    void ringBlinked(RingKind kind, bool bOn);
    void ringEnded(RingKind kind);

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    static constexpr int kTimerClock = 1;

    bool IsBusy() const { return m_ticker.IsRinging() || m_bFollowingPointer; }
    // Starts the timer for the next wake-up; false when it cannot be started.
    bool ArmNextTick();
    void FireEntries(const CheckPassResult& pass);
    void StepRing(RingKind kind);
    // Aims the wake-up timer at the next alarm's minute, or disarms it.
    void FollowNextAlarm();

    AlarmSchedule& m_alarms;
    AlarmFirer& m_firer;
    ClockTicker m_ticker;
    TimerSet m_timers {*this};
    WakeTimer m_wake;
    int m_nInterval = 100;
    bool m_bFollowingPointer = false;
};
