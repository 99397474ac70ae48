// alarmtables.h - puts the alarm and chime tables back to a clock just started:
// 32 alarms switched off, the three chime entries with their codes, no chimes.
#pragma once

#include "alarm/core/alarm.h"

inline void ResetAlarmTables()
{
    for (CAlarm& alarm : g_aAlarm)
        alarm = CAlarm();
    for (int k = 0; k < 3; ++k) {
        AlarmSettings settings;
        settings.Frequency = -1 - k;
        g_aChime[static_cast<std::size_t>(k)] = CAlarm();
        g_aChime[static_cast<std::size_t>(k)].SetSettings(settings);
    }
    g_nChime = 0;
    EnableChimes();
}
