// runningclock.h - the parts of one running clock, wired together: its state,
// the settings file it is kept in, who sounds the alarms, the controller that
// runs the clock and the window that shows it. The application makes one;
// tests make their own.
#pragma once

#include "alarm/alarmfiring.h"
#include "clock/clockcontroller.h"
#include "state/clocksettings.h"
#include "state/clockstate.h"
#include "ui/clockdlg.h"

class SettingsStore;

class RunningClock
{
public:
    explicit RunningClock(SettingsStore& store)
        : settings(store, state)
        , firer(state.alarms.Table())
        , controller(state.alarms, firer)
        , window(state, controller, settings)
    {
        // The notification windows belong to the clock's window.
        firer.SetOwner(&window);
        // How alarms ring follows the option; Snooze puts the alarm off in
        // the schedule, where the check pass, the indicator, the wake-up
        // timer and the settings file find it.
        firer.SetRingUntilAnswered(state.options.Values().bRingUntilAnswered);
        QObject::connect(&state.options, &ClockOptions::changed, &window,
                         [this] { firer.SetRingUntilAnswered(state.options.Values().bRingUntilAnswered); });
        firer.onSnooze = [this](const CAlarm& alarm) {
            state.alarms.Snooze(state.alarms.IndexOf(alarm), controller.Snapshot().Now());
        };
    }

    // Writes every setting as the closing does, the window still open (the
    // desktop session ends).
    void SaveSettings()
    {
        settings.SaveAtClose({window.RestoredTopLeft(), controller.Interval(), controller.LastChecked()});
    }

    ClockState state;
    ClockSettings settings;
    ProgramAlarmFirer firer;
    ClockController controller;
    CClockDlg window;
};
