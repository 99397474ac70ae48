// clockapp.h - the application object: starts the program and runs the main
// window, or hands a timer of the command line to the clock that runs.
#pragma once

#include "app/timerrequest.h"

#include <optional>

class CClockApp
{
public:
    // Runs the whole program; returns its exit code once the main window has
    // closed (at once when another clock of the same settings runs). With a
    // timer request, the running clock takes it, or this start runs the
    // clock with it (a stop never starts a clock: it stops the timer the
    // settings keep); the outcome is one line on stdout. bDisplay: whether
    // a clock can be shown here at all.
    int InitInstance(const std::optional<TimerRequest>& timer = std::nullopt, bool bDisplay = true);
};
