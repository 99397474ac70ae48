// clocksettings.h - the clock's settings file: read at start into the
// program's state, written back when the clock closes and when a dialog's
// choice is confirmed. The only part of the program that writes the store.
#pragma once

#include "base/calendar.h"

#include <QPoint>
#include <QString>

class ClockSnapshot;
class SettingsStore;
struct ClockState;

class ClockSettings
{
public:
    ClockSettings(SettingsStore& store, ClockState& state);

    // What the window and the clock's controller start from, and what they
    // leave for the next run.
    struct RunState
    {
        QPoint topLeft;    // POSITION/Left, Top: the window's outer top-left
        int nInterval = 0; // TIMER/Interval, milliseconds
        DateTime lastRun;  // TIMER/LastRun: the last check pass (invalid: none kept)
    };

    // Reads every setting into the state; a stored special or lunch set not
    // on offer at the snapshot's time is not kept.
    RunState Load(const ClockSnapshot& snapshot);

    // Everything the closing writes; false when the file could not be written
    // (the old one stays whole).
    bool Save(const RunState& run);
    // The same when the clock closes: a failure is one line on stderr.
    void SaveAtClose(const RunState& run);
    // After an alarm has rung: the time of that pass and the alarms (a one-time
    // alarm is off now), so a clock killed after it does not ring it again; a
    // failure is one line on stderr.
    void SaveAfterRing(const DateTime& lastRun);
    // The sections the alarm dialog and the chime dialog write on OK.
    bool SaveAlarms();
    bool SaveChimes();

    QString FileName() const;

private:
    // One line on stderr for a file that could not be written.
    void ReportUnsaved() const;

    SettingsStore& m_store;
    ClockState& m_state;
};
