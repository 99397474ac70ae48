// benchclock.h - a clock as the program makes one, for the benchmarks: on the
// benchmarks' own settings folder, its timer stopped.
#pragma once

#include "platform/settingsstore.h"
#include "ui/runningclock.h"

struct BenchClock
{
    BenchClock() : store(SettingsStore::ProfilePath()), clock(store)
    {
        clock.Start();
        clock.controller.StopTicking();
    }
    ~BenchClock()
    {
        clock.window.hide();
        clock.window.close();
    }

    SettingsStore store;
    RunningClock clock;
};
