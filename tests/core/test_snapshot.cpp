// test_snapshot.cpp - the clock snapshot, the string tables and the text rules.
#include "base/clocksource.h"
#include "base/settingsrules.h"
#include "base/snapshot.h"
#include "base/strings.h"

#include <gtest/gtest.h>

namespace {

// Two readings one instant apart across a new year; each call is one reading.
int s_nReadings = 0;
// The first reading is the last second of 2026 and later ones the first second of 2027, so a
// snapshot that mixed two would show a date such as 2026-01-01.
LocalTime NewYearClock()
{
    ++s_nReadings;
    if (s_nReadings == 1)
        return {2026, 12, 31, 23, 59, 59, 5};
    return {2027, 1, 1, 0, 0, 0, 6};
}

} // namespace

TEST(Snapshot, TakesOneReadingAndNeverMixesTwo)
{
    // The counter outlives the test; without this reset a repeated run in one process would miss
    // the old-year reading.
    s_nReadings = 0;
    SetLocalClock(&NewYearClock);
    ClockSnapshot snapshot;
    const auto fields = [&snapshot] {
        const DateTime& t = snapshot.Now();
        return std::array {t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond};
    };
    snapshot.Update();
    EXPECT_EQ(s_nReadings, 1);
    EXPECT_EQ(fields(), (std::array {2026, 12, 31, 23, 59, 59}));
    snapshot.Update();
    // Exactly 2 also shows that Now(), called through fields() after the first update, takes no
    // reading of its own; that would make it 3.
    EXPECT_EQ(s_nReadings, 2);
    EXPECT_EQ(fields(), (std::array {2027, 1, 1, 0, 0, 0}));
    // The fake clock is set for the whole process, so it is taken out again before other tests
    // read the time.
    SetLocalClock(nullptr);
}

TEST(Snapshot, RealClockGivesAPlausibleLocalTime)
{
    const LocalTime now = ReadLocalClock();
    EXPECT_GE(now.nYear, 2000);
    EXPECT_TRUE(now.nMonth >= 1 && now.nMonth <= 12);
    EXPECT_TRUE(now.nDayOfWeek >= 1 && now.nDayOfWeek <= 7);
}

TEST(Strings, MessagesFollowTheLanguageIndex)
{
    EXPECT_EQ(LoadMessage(kMsgNoTimer), "Not enough timers available for this window.");
    EXPECT_EQ(LoadMessage(kMsgFrequencyNames + 1), "Daily");
    EXPECT_EQ(LoadMessage(kMsgNoTimer, kLanguageJapanese), "タイマーリソースが不足しています");
    EXPECT_EQ(LoadMessage(kMsgNoTimer, kLanguageEnglish), "Not enough timers available for this window.");
    EXPECT_TRUE(LoadResString(99999).empty());
}

TEST(Strings, FormatTextHandlesLongOutput)
{
    EXPECT_EQ(FormatText("%.2d:%.2d:%.2d", 9, 5, 7), "09:05:07");
    EXPECT_EQ(FormatText("%s", std::string(1000, 'x').c_str()).size(), 1000u);
}

TEST(SettingsRules, LeadingIntegerWrapsIn16Bits)
{
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit. The value is kept modulo 65536: -65537 gives 65535, just as -1 does.
    const struct { const char* text; int expected; } cases[] = {
        {"12", 12}, {"  7:30", 7}, {"-1", 65535}, {"+5x", 5}, {"abc", 0}, {"", 0},
        {"65536", 0}, {"65537", 1}, {"-65537", 65535},
        // 1234567890123456789012345678901234567890 mod 65536: no overflow however long.
        {"1234567890123456789012345678901234567890", 2770},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LeadingInteger16(c.text), c.expected) << c.text;
}

TEST(SettingsRules, StoredIntegersAreStrict)
{
    EXPECT_EQ(ParseStoredInt("42"), 42);
    EXPECT_EQ(ParseStoredInt(" -7 "), -7);
    EXPECT_EQ(ParseStoredInt("2147483647"), 2147483647);
    EXPECT_FALSE(ParseStoredInt("abc"));
    EXPECT_FALSE(ParseStoredInt("12abc"));
    // Too large for a 32-bit int, so it is refused, not wrapped as LeadingInteger16 would.
    EXPECT_FALSE(ParseStoredInt("99999999999"));
    EXPECT_FALSE(ParseStoredInt(""));
}

TEST(SettingsRules, CutNeverSplitsACharacter)
{
    EXPECT_EQ(CutToChars("abcdef", 3), "abc");
    // The limit counts characters, not bytes: these three take nine bytes in UTF-8.
    EXPECT_EQ(CutToChars("日本語テキスト", 3), "日本語");
    EXPECT_EQ(CutToChars("é", 1), "é");
    // The literal is split because b is a hex digit and would otherwise join the escape before it.
    EXPECT_EQ(CutToChars("a\xff" "b", 2), "a\xff");   // a stray byte counts as one character
    EXPECT_EQ(CutToChars("a\xe6\x97", 2), "a\xe6");   // a truncated sequence too
    EXPECT_EQ(CutToChars("short", 32), "short");
}

namespace {
LocalTime s_reading {2026, 12, 16, 10, 0, 0, 4, 250};
std::uint32_t s_nTick = 5000;
LocalTime ReadingClock() { return s_reading; }
std::uint32_t TickClock() { return s_nTick; }
} // namespace

TEST(Snapshot, TheMillisecondMovesOnFromTheReadingWithTheMonotonicClock)
{
    // Both clocks go in before Update(), which ties the reading's 250 ms to the tick of that
    // moment, 5000.
    SetLocalClock(&ReadingClock);
    SetTickCount(&TickClock);
    ClockSnapshot snapshot;
    snapshot.Update();
    const struct { std::uint32_t nLater; int nMillisecond; } cases[] = {
        {0, 250}, {5, 255}, {749, 999}, {750, 999}, {4000, 999},
    };
    for (const auto& c : cases) {
        // The tick moves without a new Update(): 749 ms later gives 250 + 749 = 999, and from 750
        // on the result is held at 999 so it never leaves the second that was read.
        s_nTick = 5000 + c.nLater;
        EXPECT_EQ(snapshot.MillisecondSinceReading(), c.nMillisecond) << c.nLater << " ms later";
    }
    SetLocalClock(nullptr);
    SetTickCount(nullptr);
}
