// settingsrules.cpp - parsing rules for stored and typed values.
#include "base/settingsrules.h"

#include <charconv>
#include <cstdint>

namespace {

// Reads integers from text and shortens UTF-8 text, byte by byte and without shared state.
// LeadingInteger16 takes the digits it finds, wraps them and ignores what follows, while
// ParseStoredInt wants the whole text to be one number that fits an int, and otherwise gives
// nothing.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Length of the UTF-8 sequence that starts with lead byte c, or 1 for a stray byte.
std::size_t SequenceLength(unsigned char c)
{
    if (c >= 0xF0 && c <= 0xF4) return 4;
    if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
    // 0xC0 and 0xC1 could only start overlong forms, so they count as stray, like continuation
    // bytes.
    if (c >= 0xC2) return 2;
    return 1;
}

} // namespace

int LeadingInteger16(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool bNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        bNegative = text[i] == '-';
        ++i;
    }
    std::uint32_t nValue = 0;
    // Masking at each digit keeps the product small: "65537" reaches 6553, then 65537, which wraps
    // to 1.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        nValue = (nValue * 10u + static_cast<std::uint32_t>(text[i] - '0')) & 0xFFFFu;
    if (bNegative)
        nValue = (0x10000u - nValue) & 0xFFFFu;
    return static_cast<int>(nValue);
}

std::optional<int> ParseStoredInt(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    // std::from_chars reads a minus sign but no plus.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int nValue = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), nValue);
    // The end check refuses "12a"; ec refuses 2147483648, one past the largest int.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return nValue;
}

std::string CutToChars(std::string_view utf8, std::size_t nChars)
{
    std::size_t nBytes = 0;
    for (std::size_t n = 0; n < nChars && nBytes < utf8.size(); ++n) {
        std::size_t len = SequenceLength(static_cast<unsigned char>(utf8[nBytes]));
        // A truncated or malformed sequence counts its lead byte alone.
        for (std::size_t k = 1; k < len; ++k) {
            // Each following byte must exist and have the form 10xxxxxx.
            if (nBytes + k >= utf8.size()
                || (static_cast<unsigned char>(utf8[nBytes + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        nBytes += len;
    }
    return std::string(utf8.substr(0, nBytes));
}
