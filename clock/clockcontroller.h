// clockcontroller.h - runs the clock: wakes once a second (every timer period
// while a ring blinks or the round window follows a drag; while nobody can see
// the face, only at the minutes an alarm or a chime is due), reads the clock,
// runs the check pass, sounds what fired and tells the views what changed.
#pragma once

#include "clock/core/clockticker.h"
#include "platform/sleeptimer.h"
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
    bool IsTicking() const { return m_bTicking; }
    // The delay the next wake-up is armed with, in milliseconds; 0 when not
    // ticking or asleep.
    int ArmedDelay() const { return m_nWakeTimer != 0 ? m_nWakeDelay : 0; }

    // Whether the window's face can be seen (shown, not minimised, exposed)
    // and whether the session's screen saver or lock covers the screen. A
    // clock whose face nobody can see sleeps; shown again, it reads the clock
    // at once, so the face is right at its first paint, and ticks on.
    void SetWindowSeen(bool bSeen);
    void SetScreenSaverActive(bool bActive);
    bool IsFaceSeen() const { return m_bWindowSeen && !m_bScreenSaver; }
    // Asleep: nobody sees the face and no ring runs. Its one wake-up is the
    // next minute at which an alarm or a chime is due, or a setting of the
    // wall clock or of its zone.
    bool IsAsleep() const { return m_bAsleep; }
    // How long the sleep it last went into lasts, in milliseconds from that
    // wake-up; nothing while awake or with nothing due.
    std::optional<std::int64_t> SleepDelay() const { return m_sleep.ArmedDelay(); }
    // The sleep timer went off: one wake-up, and asleep again.
    void WakeFromSleep();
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
    // The clock has gone to sleep, or back to sleep after a wake-up: nothing
    // it shows moves until it wakes again.
    void fellAsleep();

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    bool IsBusy() const { return m_ticker.IsRinging() || m_bFollowingPointer; }
    // Starts the timer for the next wake-up; false when it cannot be started.
    bool ArmNextTick();
    void StopWakeTimer();
    void FireEntries(const CheckPassResult& pass);
    void StepRing(RingKind kind);
    // Aims the wake-up timer at the next alarm's minute or the timer's second,
    // whichever comes first, or disarms it.
    void FollowNextAlarm();
    // The alarms or chimes changed: the next alarm and, asleep, the next wake-up.
    void FollowChangedAlarms();
    // Sleeps or ticks as the face is seen or not.
    void FollowSight();

    AlarmSchedule& m_alarms;
    AlarmFirer& m_firer;
    ClockTicker m_ticker;
    // Qt's id of the timer of the next wake-up (0 while none runs), and its delay.
    int m_nWakeTimer = 0;
    int m_nWakeDelay = 0;
    WakeTimer m_wake;
    SleepTimer m_sleep;
    int m_nInterval = 100;
    bool m_bFollowingPointer = false;
    bool m_bTicking = false;
    // Until the window says otherwise its face counts as seen.
    bool m_bWindowSeen = true;
    bool m_bScreenSaver = false;
    bool m_bAsleep = false;
};
