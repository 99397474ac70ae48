// benchclock.h - a clock as the program makes one, for the benchmarks: on the
// benchmarks' own settings folder, its timer stopped.
#pragma once

#include "platform/settingsstore.h"
#include "ui/runningclock.h"

struct BenchClock
{
    BenchClock() : store(SettingsStore::ProfilePath()), clock(store)
    {
        clock.window.InitDialog();
        clock.controller.StopTicking();
    }
    ~BenchClock()
    {
        clock.window.hide();
        clock.window.EndDialog(IDCANCEL);
    }

    SettingsStore store;
    RunningClock clock;
};
