// snapshot.h - the clock snapshot every time rule of the program reads.
#pragma once

// Local time to the second, all six values from one reading of the clock.
// Zero until the first UpdateClockSnapshot().
extern int g_nYear;
extern int g_nMonth;
extern int g_nDay;
extern int g_nHour;
extern int g_nMinute;
extern int g_nSecond;

void UpdateClockSnapshot();
