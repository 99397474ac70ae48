// test_settingstable.cpp - the stored settings' keys, defaults and load rules
// on an in-memory store: what each stored text loads as, and who writes what.
#include "base/settingsrules.h"
#include "state/core/settingstable.h"
#include "support/zonescope.h"

#include <gtest/gtest.h>

#include <array>

#include <map>
#include <set>
#include <string>

namespace {

// A date-time's fields, to compare and print.
std::array<int, 6> Fields(const DateTime& t) { return {t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond}; }

// Sections of texts, as the INI file holds them.
class MemoryStore : public ProfileStore
{
public:
    using Key = std::pair<std::string, std::string>;

    // The default stands in both for a missing key and for a text that is no number, so "fast" as
    // an interval behaves as if nothing were stored.
    int ReadInt(const char* pszSection, const char* pszKey, int nDefault) const override
    {
        const auto it = m_values.find({pszSection, pszKey});
        return it == m_values.end() ? nDefault : ParseStoredInt(it->second).value_or(nDefault);
    }
    // Only a missing key gives the default. A stored empty text comes back empty, which is how an
    // emptied value differs from one that was never written.
    std::string ReadString(const char* pszSection, const char* pszKey, const std::string& strDefault) const override
    {
        const auto it = m_values.find({pszSection, pszKey});
        return it == m_values.end() ? strDefault : it->second;
    }
    void WriteInt(const char* pszSection, const char* pszKey, int nValue) override
    {
        // Numbers are kept as text, so the tests compare what was written and can also put in
        // texts that are no numbers.
        m_values[{pszSection, pszKey}] = std::to_string(nValue);
    }
    void WriteString(const char* pszSection, const char* pszKey, const std::string& strValue) override
    {
        m_values[{pszSection, pszKey}] = strValue;
    }

    // Public, so that tests can lay in raw texts before a load and look at the exact keys after a
    // save.
    std::map<Key, std::string> m_values;
};

// With nothing stored, each value comes from its own default: an interval of 100, price and shadow
// shown, and 32 alarms that are off. The alarms' date starts at 1 January 1900, a valid day, not
// at zeros.
TEST(SettingsTable, AnEmptyStoreGivesTheFirstStart)
{
    const StoredSettings s = LoadStoredSettings(MemoryStore());
    EXPECT_EQ((std::array {s.nInterval, s.nLeft, s.nTop}), (std::array {100, 0, 0}));
    const DisplayOptions& o = s.options;
    // Date, digital, price, shadow, top, round and ring-until-answered, in this order; only price
    // and shadow start on.
    EXPECT_EQ((std::array {o.bDate, o.bDigital, o.bPrice, o.bShadow, o.bTop, o.bRound, o.bRingUntilAnswered}),
              (std::array {false, false, true, true, false, false, false}));
    // The braces turn the bool into an int, as std::array deduces its type only when all its
    // elements have the same one.
    EXPECT_EQ((std::array {s.nChime, int {s.bChimeReminder}, s.nMenu}), (std::array {0, 0, 0}));
    EXPECT_EQ(s.aTopping, ToppingFlags {});
    for (const StoredAlarm& alarm : s.aAlarm) {
        EXPECT_FALSE(alarm.Enabled);
        const AlarmSettings& a = alarm.settings;
        EXPECT_EQ((std::array {a.Frequency, int {a.Hour}, int {a.Minute}, int {a.Month}, int {a.Day}, int {a.Year}}),
                  (std::array {0, 0, 0, 1, 1, 1900}));
        EXPECT_TRUE(a.Reminder.empty() && a.SoundFile.empty());
    }
}

// The loaded values the cases below read, as numbers.
int Interval(const StoredSettings& s) { return s.nInterval; }
// These readers share one signature, so that a table row can name the value it checks; flags come
// out as 0 or 1.
int Left(const StoredSettings& s) { return s.nLeft; }
int Top(const StoredSettings& s) { return s.nTop; }
int DateOption(const StoredSettings& s) { return s.options.bDate; }
int PriceOption(const StoredSettings& s) { return s.options.bPrice; }
int ShadowOption(const StoredSettings& s) { return s.options.bShadow; }
int RoundOption(const StoredSettings& s) { return s.options.bRound; }
int RingOption(const StoredSettings& s) { return s.options.bRingUntilAnswered; }
int ChimeMode(const StoredSettings& s) { return s.nChime; }
int ChimeReminder(const StoredSettings& s) { return s.bChimeReminder; }
int Menu(const StoredSettings& s) { return s.nMenu; }

// Values out of range are treated in two ways. Interval (1 to 1000) and Menu (-1 to 32) fall back
// to their defaults, so 1001 loads as 100 and 33 as 0. The chime mode is pulled to the nearest end
// instead: 9 becomes 3 and -4 becomes 0. For the options, a number other than 0 means on, while a
// text that is no number leaves the default.
TEST(SettingsTable, EachStoredValueLoadsByItsRule)
{
    const struct
    {
        const char* pszSection;
        const char* pszKey;
        const char* pszStored;
        int (*pfnLoaded)(const StoredSettings&);
        // The lowest int is written as -2147483647 - 1 in the table, because 2147483648 alone does
        // not fit an int. The 99999999999 stored for Top does not fit either and loads as the
        // default 0.
        int nLoaded;
    } cases[] = {
        {"TIMER", "Interval", "250", Interval, 250},
        {"TIMER", "Interval", "1", Interval, 1},
        {"TIMER", "Interval", "1000", Interval, 1000},
        {"TIMER", "Interval", "0", Interval, 100},
        {"TIMER", "Interval", "-5", Interval, 100},
        {"TIMER", "Interval", "1001", Interval, 100},
        {"TIMER", "Interval", "fast", Interval, 100},
        {"POSITION", "Left", "-2147483648", Left, -2147483647 - 1},
        {"POSITION", "Top", "99999999999", Top, 0},
        {"OPTION", "Date", "7", DateOption, 1},
        {"OPTION", "Price", "0", PriceOption, 0},
        {"OPTION", "Shadow", "-1", ShadowOption, 1},
        {"OPTION", "Round", "1", RoundOption, 1},
        {"OPTION", "RingUntilAnswered", "1", RingOption, 1},
        {"OPTION", "RingUntilAnswered", "0", RingOption, 0},
        {"OPTION", "RingUntilAnswered", "2", RingOption, 1},
        {"OPTION", "RingUntilAnswered", "-1", RingOption, 1},
        {"OPTION", "RingUntilAnswered", "on", RingOption, 0},
        {"OPTION", "RingUntilAnswered", "", RingOption, 0},
        {"CHIME", "When", "2", ChimeMode, 2},
        {"CHIME", "When", "9", ChimeMode, 3},
        {"CHIME", "When", "-4", ChimeMode, 0},
        {"CHIME", "Rem", "5", ChimeReminder, 1},
        {"ORDER", "Menu", "-1", Menu, -1},
        {"ORDER", "Menu", "32", Menu, 32},
        {"ORDER", "Menu", "33", Menu, 0},
        {"ORDER", "Menu", "-2", Menu, 0},
    };
    for (const auto& c : cases) {
        // A fresh store with this one key, so the other settings keep their defaults and cannot
        // influence the result.
        MemoryStore store;
        store.m_values[{c.pszSection, c.pszKey}] = c.pszStored;
        EXPECT_EQ(c.pfnLoaded(LoadStoredSettings(store)), c.nLoaded) << c.pszSection << '/' << c.pszKey << '=' << c.pszStored;
    }
}

// The place in the text is the topping's number, and only the digit 1 switches it on. In "01x1"
// the x at place 2 counts as off without shifting the 1 at place 3. A short text leaves the rest
// off, and digits after the 33rd are ignored.
TEST(SettingsTable, ToppingItemIsOneDigitPerTopping)
{
    const struct { const char* pszItem; std::set<int> on; } cases[] = {
        {"1", {0}}, {"01x1", {1, 3}}, {"000000000000000000000000000000001" "111111", {32}}, {"", {}},
    };
    for (const auto& c : cases) {
        MemoryStore store;
        store.m_values[{"ORDER", "Item"}] = c.pszItem;
        const StoredSettings s = LoadStoredSettings(store);
        for (int t = 0; t < kToppingCount; ++t)
            EXPECT_EQ(s.aTopping[static_cast<std::size_t>(t)], c.on.count(t) == 1) << c.pszItem << " topping " << t;
    }
    ToppingFlags aFlags {};
    aFlags[2] = true;
    // Written out in full, with 33 digits even where they are 0, so that each topping keeps its
    // place.
    EXPECT_EQ(ToppingItemText(aFlags), "001000000000000000000000000000000");
}

// A field out of range falls back by itself: hour 24 and minute -1 become 0, month 13 becomes 1,
// while day 31 is valid and stays. The alarm remains on. A frequency out of range is different, as
// it would leave open when to ring, so it switches the whole alarm off.
TEST(SettingsTable, AlarmSectionsLoadInRange)
{
    MemoryStore store;
    store.m_values = {
        {{"ALARM03", "Enabled"}, "2"}, {{"ALARM03", "Freq"}, "1"}, {{"ALARM03", "Hour"}, "24"},
        {{"ALARM03", "Minute"}, "-1"}, {{"ALARM03", "Month"}, "13"}, {{"ALARM03", "Day"}, "31"},
        {{"ALARM03", "Rem"}, std::string(40, 'r')},
        // A chime code or a code beyond Saturday switches the alarm off.
        {{"ALARM04", "Enabled"}, "1"}, {{"ALARM04", "Freq"}, "-1"},
        {{"ALARM05", "Enabled"}, "1"}, {{"ALARM05", "Freq"}, "10"}, {{"ALARM05", "Hour"}, "7"},
    };
    const StoredSettings s = LoadStoredSettings(store);
    // The number in the section name is the index: ALARM03 is entry 3.
    const StoredAlarm& a3 = s.aAlarm[3];
    EXPECT_TRUE(a3.Enabled);
    EXPECT_EQ((std::array {a3.settings.Frequency, int {a3.settings.Hour}, int {a3.settings.Minute},
                           int {a3.settings.Month}, int {a3.settings.Day}}),
              (std::array {1, 0, 0, 1, 31}));
    // Forty characters were stored; the reminder is cut to 32.
    EXPECT_EQ(a3.settings.Reminder, std::string(32, 'r'));
    for (const std::size_t i : {4u, 5u}) {
        EXPECT_FALSE(s.aAlarm[i].Enabled) << i;
        // The broken code is replaced too, so a user who switches the alarm on again gets a valid
        // frequency.
        EXPECT_EQ(s.aAlarm[i].settings.Frequency, kFreqOneTime) << i;
    }
}

// The form is strict: two digits for each part after the year, one blank in the middle and nothing
// before or after. A text that differs is dropped, not repaired, even where its meaning would be
// plain, as with "7:20:00" or a "T" in the middle.
TEST(SettingsTable, TheLastRunIsALocalTimeWrittenAsTheClockWritesIt)
{
    const struct
    {
        const char* pszStored;
        DateTime loaded; // invalid: none kept
    } cases[] = {
        {"2026-12-18 07:20:00", DateTime {2026, 12, 18, 7, 20, 0}},
        {"2028-02-29 23:59:59", DateTime {2028, 2, 29, 23, 59, 59}},
        {"2027-02-29 07:20:00", {}}, // no such day
        {"2026-12-18 24:00:00", {}},
        {"2026-12-18 7:20:00", {}},
        {"2026-12-18T07:20:00", {}},
        {" 2026-12-18 07:20:00", {}},
        {"2026-12-18 07:20:00 ", {}},
        {"2026-12-18 07:20:00x", {}},
        {"+2026-12-18 07:20:00", {}},
        {"", {}},
        {"yesterday", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszStored);
        MemoryStore store;
        store.m_values[{"TIMER", "LastRun"}] = c.pszStored;
        const DateTime loaded = LoadStoredSettings(store).lastRun;
        // Field by field, so that an invalid time must load as the empty DateTime and not as a
        // half-read one.
        EXPECT_EQ((std::array {loaded.nYear, loaded.nMonth, loaded.nDay, loaded.nHour, loaded.nMinute, loaded.nSecond}),
                  (std::array {c.loaded.nYear, c.loaded.nMonth, c.loaded.nDay, c.loaded.nHour, c.loaded.nMinute,
                               c.loaded.nSecond}));
        // Written back only when it is a time, and then as it was.
        MemoryStore closing;
        SaveClosingSettings(closing, LoadStoredSettings(store));
        // A time that was dropped at loading leaves no key behind, not even an empty one.
        EXPECT_EQ(closing.m_values.count({"TIMER", "LastRun"}), IsValidDateTime(c.loaded) ? 1u : 0u);
        if (IsValidDateTime(c.loaded)) {
            EXPECT_EQ(closing.m_values.at({"TIMER", "LastRun"}), c.pszStored);
        }
    }

    // A ring writes the time and the alarm sections, nothing else.
    std::array<CAlarm, 32> alarms;
    alarms[2].Enabled = 1;
    MemoryStore ring;
    // No timer is passed here, and the store has no section for one, so the COUNTDOWN section
    // stays away.
    SaveRingSettings(ring, DateTime {2026, 12, 16, 8, 0, 0}, alarms);
    std::set<std::string> sections;
    for (const auto& [key, value] : ring.m_values)
        sections.insert(key.first);
    // TIMER and the 32 alarm sections; position, options, order and chime must not be touched by a
    // ring.
    EXPECT_EQ(sections.size(), 1u + 32u);
    // The last run plus nine keys for each alarm, 289 in all. The snooze and sound keys are not
    // among the nine, as no alarm here has either.
    EXPECT_EQ(ring.m_values.size(), 1u + 32u * 9u);
    EXPECT_EQ(ring.m_values.at({"TIMER", "LastRun"}), "2026-12-16 08:00:00");
    EXPECT_EQ(ring.m_values.at({"ALARM02", "Enabled"}), "1");
}

// A snoozed ring is kept in its alarm's section as the last run is kept, as
// the wall clock reads it with its offset from UTC; once it is over its value
// is emptied, and a section that never had one gets no key.
TEST(SettingsTable, ASnoozedRingIsKeptWithItsAlarmWhilePending)
{
    MemoryStore store;
    // Three sections start with a Snooze key: two good ones, one of them with a negative offset
    // that has a half hour, and one that is no time. Alarms 5 and 6 have none.
    store.m_values[{"ALARM03", "Snooze"}] = "2026-12-16 07:40:12 +01:00";
    store.m_values[{"ALARM04", "Snooze"}] = "in ten minutes";
    store.m_values[{"ALARM07", "Snooze"}] = "2027-10-31 02:05:00 -09:30";
    StoredSettings settings = LoadStoredSettings(store);
    EXPECT_EQ(Fields(settings.aAlarm[3].snoozed.local), Fields(DateTime {2026, 12, 16, 7, 40, 12}));
    EXPECT_EQ(settings.aAlarm[3].snoozed.nUtcOffset, 3600);
    // The minus sign holds for the minutes too: -09:30 is -(32400 + 1800) = -34200 seconds, not
    // -32400 + 1800.
    EXPECT_EQ(settings.aAlarm[7].snoozed.nUtcOffset, -(9 * 3600 + 1800));
    EXPECT_FALSE(IsValidInstant(settings.aAlarm[4].snoozed));
    EXPECT_FALSE(IsValidInstant(settings.aAlarm[5].snoozed));

    // The alarms are filled by hand. Alarm 4 is left without a snooze although its section has the
    // key, and alarm 6 gets a new one without having a key.
    std::array<CAlarm, 32> alarms;
    alarms[3].Snoozed = settings.aAlarm[3].snoozed;
    // Ten minutes after 23:55 is 00:05 on the next day. The stored text must carry the new date
    // and keep the offset of +02:00.
    alarms[6].Snooze(Instant {DateTime {2026, 12, 16, 23, 55, 0}, 7200});
    alarms[7].Snoozed = settings.aAlarm[7].snoozed;
    SaveAlarmSections(store, alarms);
    EXPECT_EQ(store.m_values.at({"ALARM03", "Snooze"}), "2026-12-16 07:40:12 +01:00");
    // The unreadable text is emptied by the save, so it does not remain in the file.
    EXPECT_EQ(store.m_values.at({"ALARM04", "Snooze"}), "");
    EXPECT_EQ(store.m_values.at({"ALARM06", "Snooze"}), "2026-12-17 00:05:00 +02:00");
    EXPECT_EQ(store.m_values.at({"ALARM07", "Snooze"}), "2027-10-31 02:05:00 -09:30");
    // Neither a snooze nor a key to empty, so nothing is written.
    EXPECT_EQ(store.m_values.count({"ALARM05", "Snooze"}), 0u);

    // Rung: emptied.
    alarms[3].Snoozed = Instant {};
    // A ring saves the alarm sections too, so a snooze that has just rung is gone from the store
    // at once and cannot ring again after a restart.
    SaveRingSettings(store, DateTime {2026, 12, 16, 7, 40, 12}, alarms);
    EXPECT_EQ(store.m_values.at({"ALARM03", "Snooze"}), "");
}

// The timer's section: nothing until the timer is first used, then its end
// (empty while none runs), reminder and length; a ring empties the end.
TEST(SettingsTable, TheTimersSectionIsWrittenOnceItHasBeenUsed)
{
    MemoryStore store;
    // Default settings hold a timer that was never started, with the first length and reminder and
    // no sound.
    SaveClosingSettings(store, StoredSettings {});
    for (const char* pszKey : {"End", "Rem", "Length"})
        EXPECT_EQ(store.m_values.count({"COUNTDOWN", pszKey}), 0u) << "a clock that never ran one keeps its file";

    StoredSettings settings;
    // 90 seconds from 07:30:12, so the end is stored as 07:31:42 with the offset of the start.
    settings.timer.Start(Instant {DateTime {2026, 12, 16, 7, 30, 12}, 3600}, 90, "Tea");
    SaveClosingSettings(store, settings);
    EXPECT_EQ(store.m_values.at({"COUNTDOWN", "End"}), "2026-12-16 07:31:42 +01:00");
    EXPECT_EQ(store.m_values.at({"COUNTDOWN", "Rem"}), "Tea");
    // The length is stored as minutes and seconds, not as a bare 90.
    EXPECT_EQ(store.m_values.at({"COUNTDOWN", "Length"}), "01:30");
    const Countdown loaded = LoadStoredSettings(store).timer;
    EXPECT_EQ(DiffSeconds(loaded.End, settings.timer.End), 0);
    // Checked apart from the end, because the difference of two moments does not show in which
    // offset each is kept.
    EXPECT_EQ(loaded.End.nUtcOffset, 3600);
    EXPECT_EQ((std::pair {loaded.Reminder, loaded.Length}), (std::pair {std::string("Tea"), 90}));

    // Rung: no end, the rest kept for the dialog.
    settings.timer.Stop();
    // The stopped timer is handed over with the ring, so its end is emptied together with the
    // alarms' state. Reminder and length stay for the next start.
    SaveRingSettings(store, DateTime {2026, 12, 16, 7, 31, 42}, std::array<CAlarm, 32> {}, settings.timer);
    EXPECT_EQ(store.m_values.at({"COUNTDOWN", "End"}), "");
    EXPECT_EQ(store.m_values.at({"COUNTDOWN", "Length"}), "01:30");
    // Back to the first length and reminder, the section stays as written.
    SaveTimerSection(store, Countdown {});
    // The same default timer wrote nothing to an empty store above. Here the section exists, so
    // its keys must be overwritten; if they were left out, the old 01:30 would load again.
    EXPECT_EQ(store.m_values.at({"COUNTDOWN", "Length"}), "10:00");
    EXPECT_EQ(store.m_values.at({"COUNTDOWN", "Rem"}), "Timer");
}

// What an older version wrote, the local time alone, is the moment the
// system's zone gives it; texts that are no moment read as none.
TEST(SettingsTable, AStoredSnoozeOfTheOldFormAndBrokenOnes)
{
    if (!ZoneScope::Known("Europe/Berlin"))
        GTEST_SKIP() << "no time zone data (Debian package tzdata)";
    // The old form has no offset, so what it means depends on the system's zone. Fixing the zone
    // gives 3600 for the December time and 7200 for July, when summer time holds.
    ZoneScope zone("Europe/Berlin");
    const struct
    {
        const char* pszStored;
        // Left at zeros where no snooze is kept; it is not compared then.
        std::array<int, 6> local;
        int nOffset; // -1: none is kept
    } cases[] = {
        {"2026-12-16 07:40:12", {2026, 12, 16, 7, 40, 12}, 3600},
        {"2026-07-16 07:40:12", {2026, 7, 16, 7, 40, 12}, 7200},
        {"2026-12-16 07:40:12 +01:00", {2026, 12, 16, 7, 40, 12}, 3600},
        {"2026-12-16 07:40:12 +0100", {}, -1},
        {"2026-12-16 07:40:12 +19:00", {}, -1},
        {"2026-12-16 07:40:12 +01:60", {}, -1},
        {"2026-02-30 07:40:12 +01:00", {}, -1},
        {"2026-12-16 07:40:12 +01:00 and more", {}, -1},
        {"", {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszStored);
        MemoryStore store;
        store.m_values[{"ALARM00", "Snooze"}] = c.pszStored;
        const Instant snoozed = LoadStoredSettings(store).aAlarm[0].snoozed;
        // An assertion that ends the test, because the fields below mean nothing when validity is
        // not as expected.
        ASSERT_EQ(IsValidInstant(snoozed), c.nOffset != -1);
        if (c.nOffset != -1) {
            EXPECT_EQ(Fields(snoozed.local), c.local);
            EXPECT_EQ(snoozed.nUtcOffset, c.nOffset);
        }
    }
}

// A chosen sound file is kept with its alarm (ALARMnn/Sound), the chimes' in
// CHIME/Sound and the timer's in COUNTDOWN/Sound: an absolute path, as it was written; a damaged value means
// none (the described sound). Only a section with a sound chosen, or one that
// had one, has the key.
TEST(SettingsTable, AChosenSoundIsKeptAsItsAbsolutePath)
{
    MemoryStore store;
    // Commas, semicolons, equals signs, brackets and quotes can have a meaning in an INI file, and
    // é takes more than one byte. The path must come through unchanged all the same.
    const std::string strOdd = "/home/ana/Music/Morning, = ; [1] \"café\".mp3";
    store.m_values[{"ALARM00", "Sound"}] = strOdd;
    store.m_values[{"ALARM01", "Sound"}] = "Music/relative.ogg";
    // A line break cannot stand in a value that takes one line of the file, so the path counts as
    // damaged although it begins with a slash.
    store.m_values[{"ALARM02", "Sound"}] = "/two\nlines.flac";
    store.m_values[{"ALARM03", "Sound"}] = "/gone/alarm.opus";
    store.m_values[{"CHIME", "Sound"}] = "/usr/share/sounds/chime.oga";
    store.m_values[{"COUNTDOWN", "Sound"}] = "/home/ana/Music/kitchen bell.flac";
    StoredSettings settings = LoadStoredSettings(store);
    EXPECT_EQ(settings.aAlarm[0].settings.ChosenSound, strOdd);
    EXPECT_EQ(settings.aAlarm[1].settings.ChosenSound, "");
    EXPECT_EQ(settings.aAlarm[2].settings.ChosenSound, "");
    // No file is made for these paths, so loading judges only the text. A sound on a drive that is
    // not there at the moment is not forgotten.
    EXPECT_EQ(settings.aAlarm[3].settings.ChosenSound, "/gone/alarm.opus");
    EXPECT_EQ(settings.aAlarm[4].settings.ChosenSound, "");
    EXPECT_EQ(settings.strChimeSound, "/usr/share/sounds/chime.oga");
    EXPECT_EQ(settings.timer.ChosenSound, "/home/ana/Music/kitchen bell.flac");
    store.m_values[{"CHIME", "Sound"}] = "chime.oga";
    // The tilde is not expanded, so this is no absolute path and loads as none, like the bare file
    // name of the chime.
    store.m_values[{"COUNTDOWN", "Sound"}] = "~/bell.flac";
    EXPECT_EQ(LoadStoredSettings(store).strChimeSound, "");
    EXPECT_EQ(LoadStoredSettings(store).timer.ChosenSound, "");

    // From here on the writing side: the loaded settings go into alarms, and alarm 3 then has its
    // sound taken back.
    std::array<CAlarm, 32> alarms;
    for (std::size_t i = 0; i < alarms.size(); ++i)
        alarms[i].SetSettings(settings.aAlarm[i].settings);
    AlarmSettings changed = alarms[3].GetSettings();
    changed.ChosenSound.clear();
    alarms[3].SetSettings(changed);
    MemoryStore written;
    // Only this section starts with a Sound key, so the save must empty it here and must not
    // create one where no sound is chosen.
    written.m_values[{"ALARM03", "Sound"}] = "/gone/alarm.opus";
    SaveAlarmSections(written, alarms);
    EXPECT_EQ(written.m_values.at({"ALARM00", "Sound"}), strOdd);
    EXPECT_EQ(written.m_values.at({"ALARM03", "Sound"}), "") << "no longer chosen: emptied";
    // The relative path was dropped at loading, so alarm 1 counts as having no sound, and this
    // store has no key of its to empty.
    EXPECT_EQ(written.m_values.count({"ALARM01", "Sound"}), 0u) << "never chosen: no key";

    MemoryStore chime;
    SaveChimeSettings(chime, 1, false, "/home/ana/bell.flac");
    EXPECT_EQ(chime.m_values.at({"CHIME", "Sound"}), "/home/ana/bell.flac");
    // An empty path takes the sound back. The key is there from the save before, so it is emptied
    // and not left at the old file.
    SaveChimeSettings(chime, 1, false, {});
    EXPECT_EQ(chime.m_values.at({"CHIME", "Sound"}), "");

    // A sound alone makes the timer's section; taken back, the key empties.
    MemoryStore timer;
    Countdown countdown;
    // The timer has not been started and keeps its first length and reminder, so the sound is the
    // only thing that differs from a new one.
    countdown.ChosenSound = "/home/ana/bell.flac";
    SaveTimerSection(timer, countdown);
    EXPECT_EQ(timer.m_values.at({"COUNTDOWN", "Sound"}), "/home/ana/bell.flac");
    SaveTimerSection(timer, Countdown {});
    EXPECT_EQ(timer.m_values.at({"COUNTDOWN", "Sound"}), "");
}

// The two writers share the file but not its sections. The closing must not write the chime, or it
// could put back an older value over what the chime dialog saved.
TEST(SettingsTable, TheClosingWritesAllButTheChimeAndTheChimeDialogOnlyTheChime)
{
    StoredSettings settings = LoadStoredSettings(MemoryStore());
    // Set to a value other than the default, so that the chime is left out even when there is
    // something to write.
    settings.nChime = 3;
    MemoryStore closing;
    SaveClosingSettings(closing, settings);
    std::set<std::string> sections;
    for (const auto& [key, value] : closing.m_values)
        sections.insert(key.first);
    EXPECT_EQ(sections.count("CHIME"), 0u);
    EXPECT_EQ(sections.size(), 4u + 32u); // TIMER, POSITION, OPTION, ORDER and the alarms
    EXPECT_EQ(closing.m_values.at({"OPTION", "Local"}), "0");
    EXPECT_EQ(closing.m_values.at({"ORDER", "Item"}), std::string(33, '0'));
    EXPECT_EQ(closing.m_values.at({"ALARM31", "Year"}), "1900");
    // One interval, two position values, eight options, two of the order and 32 * 9 = 288 for the
    // alarms, 301 in all. The last run is not among them, since the empty store gave no valid one.
    EXPECT_EQ(closing.m_values.size(), 1u + 2u + 8u + 2u + 32u * 9u);
    EXPECT_EQ(closing.m_values.at({"OPTION", "RingUntilAnswered"}), "0");
    EXPECT_EQ(closing.m_values.count({"ALARM00", "Snooze"}), 0u) << "no snooze, no key";

    MemoryStore chime;
    SaveChimeSettings(chime, 2, true, {});
    // The whole map is compared, so a further key would fail the test, such as an empty Sound
    // although none was chosen.
    EXPECT_EQ(chime.m_values, (std::map<MemoryStore::Key, std::string> {{{"CHIME", "When"}, "2"}, {{"CHIME", "Rem"}, "1"}}));

    // What the closing wrote loads back as it was.
    const StoredSettings again = LoadStoredSettings(closing);
    // Loaded from the text just written, so a key spelled differently in saving and loading would
    // show up for values that are not at their defaults.
    EXPECT_EQ(again.nInterval, settings.nInterval);
    EXPECT_TRUE(again.options.bPrice);
}

} // namespace
