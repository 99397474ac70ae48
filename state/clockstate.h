// clockstate.h - the program's state, owned by the application and handed to
// the window, the dialogs and the clock's controller.
#pragma once

#include "state/alarmschedule.h"
#include "state/clockoptions.h"
#include "state/clockrun.h"
#include "state/pizzaorder.h"

struct ClockState
{
    ClockOptions options;
    AlarmSchedule alarms;
    PizzaOrder pizza;
    ClockRun run;
};
