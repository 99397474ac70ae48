// facetext.h - what the clock face says to a screen reader: the time, the
// pizza with its price and the next alarm, all in its name (a screen reader
// speaks a label's name on focus and on "where am I", never its description).
#pragma once

#include "alarm/core/alarm.h"

#include <string>
#include <string_view>

// "15:04": the time of day to the minute, as the digital band writes it.
std::string FaceTimeText(int nHour, int nMinute);

// "Dominant Deluxe, $19.25. Next alarm: Tea, Daily 07:30", or "... No alarm"
// when no alarm is set (pNext null).
std::string FaceDescription(std::string_view pizzaName, double dPrice, const CAlarm* pNext);

// "15:04. Dominant Deluxe, $19.25. Next alarm: Tea, Daily 07:30": the time,
// then the description.
std::string FaceName(int nHour, int nMinute, std::string_view description);
