// clockstate.h - the program's state: owned by the running clock, shown by the
// window, changed by its commands and the clock's controller, kept by the
// settings file. Dialogs never see it: they get the values they edit.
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
