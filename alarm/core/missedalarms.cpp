// missedalarms.cpp - taking up from the previous run's last check pass.
#include "alarm/core/missedalarms.h"

DateTime TakeUpFromLastRun(const DateTime& lastRun, const DateTime& start, std::span<CAlarm> alarms,
                           std::span<CAlarm> chimes)
{
    if (!IsValidDateTime(lastRun))
        return start;
    const DateTime minute {lastRun.nYear, lastRun.nMonth, lastRun.nDay, lastRun.nHour, lastRun.nMinute, 0};
    const auto markRung = [&minute](std::span<CAlarm> entries) {
        for (CAlarm& entry : entries) {
            // A one-time alarm that rang is off in the settings already; one
            // still on has not rung and rings by its own rule.
            if (entry.Frequency != kFreqOneTime && entry.IsDueAt(minute))
                entry.LastRung = minute;
        }
    };
    markRung(alarms);
    markRung(chimes);
    return lastRun;
}
