// clocksettings.h - the clock's settings file: read at start into the
// program's state, written back when the clock closes and when a dialog's
// choice is confirmed. The only part of the program that writes the store.
#pragma once

#include <QPoint>
#include <QString>

class ClockSnapshot;
class SettingsStore;
struct ClockState;

class ClockSettings
{
public:
    ClockSettings(SettingsStore& store, ClockState& state);

    // What the window and the clock's timer start from.
    struct WindowStart
    {
        QPoint topLeft;    // POSITION/Left, Top: the window's outer top-left
        int nInterval = 0; // TIMER/Interval, milliseconds
    };

    // Reads every setting into the state; a stored special or lunch set not
    // on offer at the snapshot's time is not kept.
    WindowStart Load(const ClockSnapshot& snapshot);

    // Everything the closing writes, the window's frame at topLeft; false
    // when the file could not be written (the old one stays whole).
    bool Save(const WindowStart& window);
    // The same when the clock closes: a failure is one line on stderr.
    void SaveAtClose(const WindowStart& window);
    // The sections the alarm dialog and the chime dialog write on OK.
    bool SaveAlarms();
    bool SaveChimes();

    QString FileName() const;

private:
    SettingsStore& m_store;
    ClockState& m_state;
};
