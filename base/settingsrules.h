// settingsrules.h - how stored and typed texts become the program's values.
// Settings files are edited by hand: nothing here trusts its input.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The leading decimal integer of a text (optional blanks and sign, then digits),
// kept in 16 bits: taken digit by digit modulo 65536, so "-1" gives 65535 and
// any number of digits is safe. A text that does not start with a number gives 0.
int LeadingInteger16(std::string_view text);

// A stored integer: an optional sign and decimal digits, surrounding blanks
// allowed, within 32 bits. Anything else is no integer.
std::optional<int> ParseStoredInt(std::string_view text);

// The first nChars characters of a UTF-8 text, never cutting inside a character.
// Invalid bytes count as one character each.
std::string CutToChars(std::string_view utf8, std::size_t nChars);

// A stored on/off flag: 0 stays 0, every other value is on (1).
inline int NormaliseFlag(int nValue) { return nValue != 0 ? 1 : 0; }
