// durationtext.h - a timer's length as people write it and read it: "10m",
// "90s", "1h30m", "25:00" on a command line, "09:41" under the face's alarm
// icon, "9 minutes 41 seconds" for a screen reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The lengths a timer takes: 0:01 to 999:59, minutes and seconds.
constexpr int kShortestTimer = 1;
constexpr int kLongestTimer = 999 * 60 + 59;

constexpr bool IsTimerLength(std::int64_t nSeconds) { return nSeconds >= kShortestTimer && nSeconds <= kLongestTimer; }

struct ParsedDuration
{
    enum class Fault
    {
        None,
        Malformed,  // no duration as written here
        OutOfRange, // a duration, but no timer's length
    };
    int nSeconds = 0;
    Fault fault = Fault::Malformed;
};

// Whole numbers with the units h, m and s, each at most once and in that
// order ("1h30m", "90s", "2h", "1m30s"); or minutes and seconds "M:SS" and
// hours, minutes and seconds "H:MM:SS", seconds and minutes after a colon
// two digits below 60 ("25:00", "0:30", "1:30:00"). Units in either case.
// A bare number says neither minutes nor seconds: malformed. The result
// must be a timer's length.
ParsedDuration ParseDuration(std::string_view text);

// "09:41", "00:05", "999:59": minutes (at least two digits) and seconds.
std::string MinutesSecondsText(std::int64_t nSeconds);

// "9 minutes 41 seconds", "1 hour 5 seconds", "10 minutes", "0 seconds".
std::string DurationInWords(std::int64_t nSeconds);
