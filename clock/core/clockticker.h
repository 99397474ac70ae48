// clockticker.h - the clock's wake-up without a window: one reading of the
// clock, the check pass over the alarms and chimes (catching up minutes the
// clock skipped), the rings that follow a firing, and when to wake next.
#pragma once

#include "alarm/core/alarmtable.h"
#include "alarm/core/blinkphase.h"
#include "base/snapshot.h"

#include <cstdint>
#include <functional>
#include <optional>

class ClockTicker
{
public:
    // A ring lasts 1600 milliseconds, counted down in timer periods.
    static constexpr int kRingMs = 1600;

    // How often a wake-up found a new second and a new day (diagnostics, tests).
    struct Counters
    {
        long nTicks = 0;
        long nSecondChanges = 0;
        long nDayChanges = 0;
    };

    // What one wake-up found.
    struct Tick
    {
        bool bNewDay = false;
        // A new second, or any step of the wall clock (even by whole minutes):
        // the caption, the face and the check pass move.
        bool bNewSecond = false;
        bool bNewMinute = false;
        CheckPassResult pass; // of a new second only
        // The wall clock was set since the last wake-up, and the snoozed
        // rings moved with it to keep their distance in real time.
        bool bSnoozesMoved = false;
    };

    // What one step of a running ring shows.
    struct RingStep
    {
        bool bEnded = false;  // it has run down: the indicator shows its pictures again
        bool bBlinkOn = false; // else: the icon's blink phase
    };

    // The changes the ticker makes to the alarms and chimes, made by whoever
    // owns them: the check pass, which moves the latches and reports what
    // fell due between the last pass and now; the take-up at start, which
    // marks what the last pass of the previous run rang (see
    // TakeUpFromLastRun); and the snoozed rings moved with a setting of the
    // wall clock (see MoveSnoozes), true when one moved. Each changes the
    // table in silence: what the wake-up changed is told after it.
    struct TableChanges
    {
        std::function<CheckPassResult(const DateTime& lastChecked, const Instant& now)> runCheckPass;
        std::function<DateTime(const DateTime& lastRun, const DateTime& start)> takeUpFromLastRun;
        std::function<bool(std::int64_t nSeconds)> moveSnoozes;
    };

    ClockTicker(const AlarmTable& table, TableChanges changes)
        : m_table(table)
        , m_changes(std::move(changes))
    {
    }
    // Checks a table it changes itself.
    explicit ClockTicker(AlarmTable& table);

    // Reads the clock at start. Alarms due before the start are not caught up
    // (a one-time alarm rings by its own rule): the first pass compares with it.
    void Start();
    // Reads the clock, nothing else: no pass, no counting.
    void Read() { m_snapshot.Update(); }
    // The first pass compares with the last pass of the previous run, so the
    // alarms that fell due while the clock was closed ring then; without one
    // (a first start) with the start itself.
    void TakeUpFrom(const DateTime& lastRun);
    // The alarms or chimes changed while the clock slept: the passes it left
    // out would have found nothing due under the old ones, so the next pass
    // checks the minute it reads and looks back over no skipped minute.
    // Milliseconds to the next second, when that pass is due.
    int SleptQuietly();
    // The time of the last check pass (at first, where the run took up from).
    const DateTime& LastChecked() const { return m_lastChecked; }

    // One wake-up: reads the clock and, on a new second, runs the check pass,
    // compared with the previous pass so that minutes the clock skipped
    // (suspend, a stopped process, a step of the clock or of its time zone)
    // still ring their alarms, and a step back rings none twice. The entries
    // that fired are in the result, to be sounded; a firing starts its ring.
    // A wall clock set since the last wake-up (by more than a second, as
    // against the clock of real time) first moves the snoozed rings with it.
    Tick Step();

    void StartRing(RingKind kind) { RingOf(kind) = kRingMs; }
    // One timer period of a running ring.
    RingStep StepRing(RingKind kind, int nInterval);
    int Ring(RingKind kind) const { return kind == RingKind::Alarm ? m_nAlarmRing : m_nChimeRing; }
    bool IsRinging() const { return m_nAlarmRing > 0 || m_nChimeRing > 0; }

    // Milliseconds to the next wake-up: the next second at rest, the timer
    // period while busy. From the snapshot just taken: a second reading of the
    // wall clock (and of its time zone) each second would cost more than it tells.
    int NextDelay(bool bBusy, int nInterval) const;
    // Milliseconds from the snapshot just taken to just after the start of the
    // next minute at which an alarm or a chime is due (counted in the wall
    // clock's seconds, so across a daylight-saving change too), or to the
    // moment of a snoozed ring or the timer's end when that comes first;
    // nothing when none is. A clock that nobody sees sleeps that long.
    std::optional<std::int64_t> DelayToNextDue() const;

    const ClockSnapshot& Snapshot() const { return m_snapshot; }
    const Counters& Count() const { return m_counters; }

private:
    int& RingOf(RingKind kind) { return kind == RingKind::Alarm ? m_nAlarmRing : m_nChimeRing; }

    const AlarmTable& m_table;
    TableChanges m_changes;
    ClockSnapshot m_snapshot;
    // The snapshot of the last check pass (at first, of the start).
    DateTime m_lastChecked;
    Counters m_counters;
    int m_nAlarmRing = 0;
    int m_nChimeRing = 0;
    // Both rings blink in one phase.
    BlinkClock m_blink;
};
