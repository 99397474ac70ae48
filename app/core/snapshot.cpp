// snapshot.cpp - the clock snapshot.
#include "app/core/snapshot.h"

#include "app/core/clocksource.h"

int g_nYear = 0;
int g_nMonth = 0;
int g_nDay = 0;
int g_nHour = 0;
int g_nMinute = 0;
int g_nSecond = 0;

void UpdateClockSnapshot()
{
    const LocalTime now = ReadLocalClock();
    g_nHour = now.nHour;
    g_nMinute = now.nMinute;
    g_nSecond = now.nSecond;
    g_nMonth = now.nMonth;
    g_nDay = now.nDay;
    g_nYear = now.nYear;
}

DateTime SnapshotNow() { return DateTime {g_nYear, g_nMonth, g_nDay, g_nHour, g_nMinute, g_nSecond}; }
