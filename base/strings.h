// strings.h - the program's string tables, English and Japanese, addressed by resource id.
#pragma once

#include <span>
#include <string>
#include <string_view>

struct StringEntry
{
    int nId;
    std::string_view text; // UTF-8
};

// The text of string resource nId, or an empty text when the table lacks it.
std::string_view LoadResString(int nId);

// The languages of the tables: messages of language n lie at their id + 10000 * n.
enum : int { kLanguageEnglish = 0, kLanguageJapanese = 1 };
// The program's messages are English; the Japanese table is kept beside them.
constexpr int kMessageLanguage = kLanguageEnglish;

// The program's messages, by their ids in the English table.
enum MessageId : int
{
    kMsgFrequencyNames = 10003, // + a frequency code -3..9: its name ("Daily")
    kMsgInvalidTime = 10020,    // an alarm's time or date that cannot be
    kMsgHourChime = 10030,      // the hourly chime's sentence (the hour)
    kMsgQuarterChime = 10031,   // the half- and quarter-hourly one's (hour, minute)
    kMsgNoTimer = 11000,        // a window that could not get a timer
    kMsgSettingsNotSaved = 11001,
};

// A message in the program's language, or in another one of the tables.
std::string_view LoadMessage(int nId, int nLanguage = kMessageLanguage);

// A pizza or topping name: looked up at nId, or at nId + 100 for the Japanese name.
std::string_view LoadName(int nId, bool bJapanese);

// printf-style formatting into a std::string (the program's fixed formats),
// always in the C locale: a decimal point is a point whatever the
// environment's locale, as the design's formats want it.
std::string FormatText(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// The tables, each sorted by id. Messages live in strings.cpp, the names and
// price texts of the menu in catalogue_strings.cpp.
std::span<const StringEntry> MessageStrings();
std::span<const StringEntry> CatalogueStrings();
