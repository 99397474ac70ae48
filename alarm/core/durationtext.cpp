// durationtext.cpp - a timer's length written and read.
#include "alarm/core/durationtext.h"

#include "base/strings.h"

#include <array>
#include <optional>

namespace {

// More digits than any timer's length needs: longer numbers are refused
// before they can overflow.
constexpr std::size_t kMostDigits = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The whole number at the front of text, taken off it; nothing when there
// is none or it is too long.
std::optional<std::int64_t> TakeNumber(std::string_view& text)
{
    // At most six digits are taken: "999999" passes, while a seventh digit gives nothing. On
    // failure text is left as it was.
    std::size_t n = 0;
    std::int64_t nValue = 0;
    while (n < text.size() && IsDigit(text[n])) {
        if (n == kMostDigits)
            return std::nullopt;
        nValue = nValue * 10 + (text[n] - '0');
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    // ParseClockForm counts the digits taken by how much shorter text has become.
    text.remove_prefix(n);
    return nValue;
}

ParsedDuration InRange(std::int64_t nSeconds)
{
    // The check comes before the narrowing to int: 999999 hours are 3599996400 seconds, more than
    // a 32-bit int holds.
    if (!IsTimerLength(nSeconds))
        return ParsedDuration {0, ParsedDuration::Fault::OutOfRange};
    return ParsedDuration {static_cast<int>(nSeconds), ParsedDuration::Fault::None};
}

// "1h30m", "90s": each unit at most once, in the order h, m, s.
ParsedDuration ParseUnits(std::string_view text)
{
    constexpr std::array<std::pair<char, int>, 3> kUnits = {{{'h', 3600}, {'m', 60}, {'s', 1}}};
    // Without this an empty text would skip the loop and come out as 0 seconds, OutOfRange instead
    // of Malformed.
    if (text.empty())
        return {};
    std::size_t nNextUnit = 0;
    std::int64_t nSeconds = 0;
    while (!text.empty()) {
        const std::optional<std::int64_t> nNumber = TakeNumber(text);
        // A number needs a unit after it, so "90" and "1h30" are malformed.
        if (!nNumber || text.empty())
            return {};
        const char cUnit = static_cast<char>(text.front() | 0x20); // either case
        text.remove_prefix(1);
        // The search only moves forward. In "30m1h" the m leaves nNextUnit at 2, so h is looked
        // for from s on and not found; "1h1h" fails the same way.
        while (nNextUnit < kUnits.size() && kUnits[nNextUnit].first != cUnit)
            ++nNextUnit;
        if (nNextUnit == kUnits.size())
            return {};
        nSeconds += *nNumber * kUnits[nNextUnit].second;
        ++nNextUnit;
    }
    return InRange(nSeconds);
}

// "25:00", "1:30:00": the parts after the first two digits below 60.
ParsedDuration ParseClockForm(std::string_view text)
{
    std::array<std::int64_t, 3> aParts {};
    std::size_t nParts = 0;
    while (true) {
        const std::size_t nBefore = text.size();
        const std::optional<std::int64_t> nNumber = TakeNumber(text);
        // A fourth number is refused here, before it could be written past the end of aParts.
        if (!nNumber || nParts == aParts.size())
            return {};
        // The first part is free of this rule: "90:00" is 5400 seconds, but "1:5" and "1:75" are
        // malformed.
        if (nParts > 0 && (nBefore - text.size() != 2 || *nNumber > 59))
            return {};
        aParts[nParts++] = *nNumber;
        if (text.empty())
            break;
        if (text.front() != ':')
            return {};
        // After a trailing colon, as in "25:", the next round finds no number and refuses the
        // text.
        text.remove_prefix(1);
    }
    if (nParts == 2)
        return InRange(aParts[0] * 60 + aParts[1]);
    if (nParts == 3)
        return InRange(aParts[0] * 3600 + aParts[1] * 60 + aParts[2]);
    return {};
}

} // namespace

ParsedDuration ParseDuration(std::string_view text)
{
    // A colon anywhere settles the form, so "1:30m" is read as a clock form and fails at the m.
    if (text.find(':') != std::string_view::npos)
        return ParseClockForm(text);
    return ParseUnits(text);
}

std::string MinutesSecondsText(std::int64_t nSeconds)
{
    const std::int64_t n = nSeconds < 0 ? 0 : nSeconds;
    // Minutes are not carried into hours: 5400 gives "90:00".
    return FormatText("%.2lld:%.2lld", static_cast<long long>(n / 60), static_cast<long long>(n % 60));
}

std::string DurationInWords(std::int64_t nSeconds)
{
    const std::int64_t n = nSeconds < 0 ? 0 : nSeconds;
    // 3605 seconds split into 1, 0 and 5; the zero part is skipped, which leaves "1 hour 5
    // seconds".
    const std::array<std::pair<std::int64_t, const char*>, 3> parts = {
        {{n / 3600, "hour"}, {n % 3600 / 60, "minute"}, {n % 60, "second"}}};
    std::string words;
    for (const auto& [nCount, pszUnit] : parts) {
        if (nCount == 0)
            continue;
        if (!words.empty())
            words += ' ';
        words += FormatText("%lld %s%s", static_cast<long long>(nCount), pszUnit, nCount == 1 ? "" : "s");
    }
    return words.empty() ? "0 seconds" : words;
}
