// missedalarms.h - alarms that fell due while the clock was closed: where the
// first check pass of a run takes up from.
#pragma once

#include "alarm/core/alarm.h"

#include <span>

// The time the first check pass compares with. The settings keep the time of
// the last pass of the previous run (written at every closing and whenever an
// alarm rings); from there the first pass rings, once and late, every alarm
// whose occurrence fell between that time and now, at most a day back, exactly
// as after a suspend: chimes stay silent, a one-time alarm switches itself off.
// An entry due in the minute of that last pass had its turn then (the pass
// rang it, or knew why not), so it counts as rung, as it would in a clock that
// had kept running: a restart within that minute rings nothing again. Without
// a kept time (the first start ever) the run takes up from its start, and
// nothing rings that fell due before it.
DateTime TakeUpFromLastRun(const DateTime& lastRun, const DateTime& start, std::span<CAlarm> alarms,
                           std::span<CAlarm> chimes);
