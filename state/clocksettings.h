// clocksettings.h - the clock's settings file: read at start into the
// program's state, and written as the state changes: the confirmed dialog
// choices at once, the alarms after every ring and Snooze, everything when
// the run ends. The only part of the program that writes the store.
#pragma once

#include "state/alarmschedule.h"
#include "state/clockrun.h"

#include <QObject>

#include <string>

class ClockSnapshot;
class SettingsStore;
struct ClockState;

class ClockSettings : public QObject
{
    Q_OBJECT

public:
    ClockSettings(SettingsStore& store, ClockState& state);

    // Reads every setting into the state; a stored special or lunch set not on offer at the snapshot's
    // time is not kept. What the window and the controller start from.
    RunState Load(const ClockSnapshot& snapshot);

    // Stops the timer a closed clock keeps in its settings file (the clock
    // would ring it at its next start). Only while no clock runs on that file.
    struct StoredTimerStop
    {
        bool bWasRunning = false;
        bool bSaved = true;
        std::string reminder;
    };
    static StoredTimerStop StopStoredTimer(SettingsStore& store);

signals:
    // What a dialog confirmed could not be written (it holds for this run
    // all the same): the window says so.
    void saveFailed();

private:
    void FollowState();
    // Everything the closing writes; false when the file could not be written
    // (the old one stays whole).
    bool SaveAll();
    // After a dialog's OK: a failure is told through saveFailed.
    void SaveConfirmed(bool bSaved);
    // The time of the last pass and the alarms, after a ring or a Snooze, so
    // that a clock killed after it neither rings it again nor loses it.
    void SaveAfterRing();
    void OnAlarmsChanged(AlarmSchedule::Change why);
    // One line on stderr for a file that could not be written.
    void ReportUnsaved() const;

    SettingsStore& m_store;
    ClockState& m_state;
    bool m_bLoading = false;
};
