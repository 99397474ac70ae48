// runningclock.h - the parts of one running clock, wired together: its state,
// the settings file it is kept in, who sounds the alarms, the controller that
// runs the clock and the window that shows it; and the clock's life, from
// the start to the end of its run. The application makes one; tests make
// their own.
#pragma once

#include "alarm/alarmfiring.h"
#include "clock/clockcontroller.h"
#include "state/clocksettings.h"
#include "state/clockstate.h"
#include "ui/clockcommands.h"
#include "ui/clockdlg.h"

class SettingsStore;

class RunningClock
{
public:
    explicit RunningClock(SettingsStore& store);

    // Reads the clock, loads the settings into the state, takes up the alarms
    // that fell due while the clock was closed, lays the window out on the
    // loaded state and starts ticking (without a timer a warning says why
    // the face stands still). The window is not shown yet.
    void Start();
    // Stops ticking and keeps everything in the settings file; once, when the
    // window closes (or when the clock goes without it having closed).
    void Stop();
    bool IsRunning() const { return m_bRunning; }
    // Starts, shows the window and runs the application's event loop until
    // the window closes.
    void Run();
    // Writes every setting as the closing does, the window still open (the
    // desktop session ends).
    void KeepSettings() { state.run.End(); }

    ClockState state;
    ClockSettings settings;
    ProgramAlarmFirer firer;
    ClockController controller;
    CClockDlg window;
    // Its commands, owned by the window whose menus they fill.
    ClockCommands& commands;

private:
    bool m_bRunning = false;
};
