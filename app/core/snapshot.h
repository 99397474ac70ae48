// snapshot.h - the clock snapshot every time rule of the program reads.
#pragma once

#include "alarm/core/calendar.h"

// Local time to the second, all six values from one reading of the clock.
// Zero until the first UpdateClockSnapshot().
extern int g_nYear;
extern int g_nMonth;
extern int g_nDay;
extern int g_nHour;
extern int g_nMinute;
extern int g_nSecond;

void UpdateClockSnapshot();

// The snapshot as one date-time, for the rules that take the time as a value.
DateTime SnapshotNow();

// The wall clock's millisecond now, without reading the wall clock again: the
// millisecond of the snapshot's reading plus the monotonic time since, at most
// 999 (then the snapshot is a second old or more).
int MillisecondSinceSnapshot();
