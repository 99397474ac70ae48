// facetext.h - what the clock face says to a screen reader: the time as its
// name, the pizza and the next alarm as its description.
#pragma once

#include "alarm/core/alarm.h"

#include <string>
#include <string_view>

// "15:04": the time of day to the minute, as the digital band writes it.
std::string FaceTimeText(int nHour, int nMinute);

// "Dominant Deluxe, $19.25. Next alarm: Tea, Daily 07:30", or "... No alarm"
// when no alarm is set (pNext null).
std::string FaceDescription(std::string_view pizzaName, double dPrice, const CAlarm* pNext);
