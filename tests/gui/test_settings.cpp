// test_settings.cpp - the settings file: first start, every key, hand-damaged
// files, unknown keys, an unwritable folder; always read back as text.
#include "support/inifile.h"
#include "support/testenv.h"

#include "alarm/core/alarm.h"
#include "menu/core/catalogue.h"
#include "platform/dialogbase.h"
#include "platform/settingsstore.h"
#include "state/core/settingstable.h"
#include "ui/clockdlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <vector>

namespace {

using Section = IniSection;
using Ini = IniMap;

// Tests compare parsed maps instead of raw text, so the order of keys and sections in the file and
// the way a value is quoted do not decide a result; names and values do.
Ini ReadIni(const QString& text) { return ParseIni(text); }

// The index is padded with a zero to two digits, so 3 gives ALARM03 and 31 gives ALARM31. Without
// the padding, the first ten sections would not match the names in the file.
QString AlarmSection(int i) { return QStringLiteral("ALARM%1").arg(i, 2, 10, QLatin1Char('0')); }

Section DefaultAlarm()
{
    // Nine keys make up an untouched alarm. A Snooze key is not among them, so a whole-map
    // comparison fails if a save adds one to an alarm that was never snoozed. Month and Day start
    // at 1, since 0 is not a valid value for either.
    return {{"Enabled", "0"}, {"Freq", "0"}, {"Hour", "0"}, {"Minute", "0"}, {"Month", "1"},
            {"Day", "1"}, {"Year", "1900"}, {"Rem", ""}, {"Wav", ""}};
}

// What a save writes from an empty store.
Ini DefaultIni()
{
    // CHIME is left out on purpose: a save from an empty store does not create it. Tests that
    // compare against this whole map therefore also prove that the section is absent.
    Ini ini;
    ini["TIMER"] = {{"Interval", "100"}};
    ini["POSITION"] = {{"Left", "0"}, {"Top", "0"}};
    ini["OPTION"] = {{"Date", "0"}, {"Digital", "0"}, {"Price", "1"}, {"Shadow", "1"},
                     {"Top", "0"}, {"Round", "0"}, {"RingUntilAnswered", "0"}, {"Local", "0"}};
    // Dominant Deluxe, the first pizza of the menu, with its recipe's toppings.
    ini["ORDER"] = {{"Item", QStringLiteral("1110101") + QString(26, QLatin1Char('0'))}, {"Menu", "0"}};
    // All 32 alarm sections are expected, ALARM00 to ALARM31, including those of alarms nobody has
    // set.
    for (int i = 0; i < 32; ++i)
        ini[AlarmSection(i)] = DefaultAlarm();
    return ini;
}

// The seven display options as numbers, in a fixed order.
std::array<int, 7> Values(const DisplayOptions& o)
{
    // RingUntilAnswered is not part of this array, so tests check that option only through the
    // text of the saved file. Expected arrays must follow this order: date, digital, price,
    // shadow, top, round, Japanese.
    return {o.bDate, o.bDigital, o.bPrice, o.bShadow, o.bTop, o.bRound, o.bJapanese};
}

// Tests here come in two kinds. Some use Load and LoadAndSave, which work on a bare TestState;
// others start a whole clock with NewClock when the start moment, the window or a real close
// matters. Both end by reading the file again, so a value that is right only in memory does not
// pass.
class SettingsTest : public AppTest
{
protected:
    // Loads and saves the way the clock does at start and at the end, without
    // the rest of its start; each run on a store that reads the file afresh.
    QString LoadAndSave()
    {
        // Loading first throws away the state of the previous run. Changes made in memory since
        // then are lost unless they already reached the file, so a test that wants its own changes
        // saved must call End itself.
        Load();
        m_pLoaded->state.run.End();
        return ReadSettingsFile();
    }

    void Load()
    {
        // The assignment destroys the previous TestState, so a reference obtained earlier through
        // Options, Table or Pizza dangles after this line. Fetch it again after each load.
        m_pLoaded = std::make_unique<TestState>();
        // The moment is passed in because some stored values are judged against it: a lunch set is
        // accepted only at lunch time, and a snoozed ring only up to ten minutes ahead.
        m_start = m_pLoaded->settings.Load(m_pLoaded->Now());
        // The run ends where it started.
        m_pLoaded->state.run.SetSource([this] { return m_start; });
        // These are copies taken at load time. A later change to m_start does not reach them, so
        // they keep showing what the file gave.
        m_nInterval = m_start.nInterval;
        m_nLeft = m_start.topLeft.x();
        m_nTop = m_start.topLeft.y();
    }

    // Returned by reference into m_pLoaded, so Load must have run first; before that the pointer
    // is null.
    const DisplayOptions& Options() const { return m_pLoaded->state.options.Values(); }
    AlarmTable& Table() { return m_pLoaded->Alarms(); }
    const PizzaChoice& Pizza() const { return m_pLoaded->state.pizza.Choice(); }
    std::array<int, 3> ChimeAndMenu()
    {
        // Order is chime mode, chime reminder, menu index. The braces turn the reminder flag into
        // an int without allowing a narrowing conversion, so all three fit one array and one
        // comparison.
        return {Table().ChimeMode(), int {Table().ChimeReminder()}, Pizza().nMenu};
    }

    std::unique_ptr<TestState> m_pLoaded;
    RunState m_start;
    int m_nInterval = 0;
    int m_nLeft = 0;
    int m_nTop = 0;
};

TEST_F(SettingsTest, FirstStartTakesTheDefaultsAndWritesThemAll)
{
    // This load sees no settings file, so what follows checks the defaults held in memory. The
    // LoadAndSave further down then checks the same defaults as text.
    Load();
    EXPECT_EQ((std::array {m_nInterval, m_nLeft, m_nTop}), (std::array {100, 0, 0}));
    EXPECT_EQ(Values(Options()), (std::array {0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(ChimeAndMenu(), (std::array {0, 0, 0}));
    EXPECT_EQ(Pizza().aTopping, MenuPizzaChoice(0).aTopping);
    for (const CAlarm& alarm : Table().Alarms()) {
        std::string line;
        alarm.FormatLine(line);
        // An alarm that is off and has no reminder formats as two blanks, the bar and one more
        // blank; an enabled one has an E in the first place.
        EXPECT_EQ(line, "  | ");
        EXPECT_EQ((std::array {int {alarm.Enabled}, alarm.Frequency, int {alarm.Hour}, int {alarm.Minute}, int {alarm.Month},
                               int {alarm.Day}, int {alarm.Year}}),
                  (std::array {0, 0, 0, 0, 1, 1, 1900}));
    }

    const Ini written = ReadIni(LoadAndSave());
    EXPECT_EQ(written, DefaultIni());
    EXPECT_FALSE(written.contains("CHIME")) << "the chime settings are written by their own dialog only";
}

TEST_F(SettingsTest, EveryKeyChangedSurvivesTheRoundTrip)
{
    // Each value differs from its default where it can, so a key that is dropped on load or save
    // shows up as a default in the comparison. Local is the exception and stays 0.
    QByteArray file =
        "[TIMER]\nInterval=250\n"
        "[POSITION]\nLeft=-40\nTop=310\n"
        "[OPTION]\nDate=1\nDigital=1\nPrice=0\nShadow=0\nTop=1\nRound=1\nRingUntilAnswered=1\nLocal=0\n"
        "[CHIME]\nWhen=2\nRem=1\n"
        "[ORDER]\nItem=101010101010101010101010101010101\nMenu=-1\n";
    Ini expected;
    expected["TIMER"] = {{"Interval", "250"}};
    expected["POSITION"] = {{"Left", "-40"}, {"Top", "310"}};
    expected["OPTION"] = {{"Date", "1"}, {"Digital", "1"}, {"Price", "0"}, {"Shadow", "0"},
                          {"Top", "1"}, {"Round", "1"}, {"RingUntilAnswered", "1"}, {"Local", "0"}};
    expected["CHIME"] = {{"When", "2"}, {"Rem", "1"}};
    expected["ORDER"] = {{"Item", "101010101010101010101010101010101"}, {"Menu", "-1"}};
    // The remainders keep each field in range while varying it between alarms. Alarm 30 gets month
    // 7 and day 31, a real date, and alarm 7 gets minute 49. Reminders hold non-Latin text to
    // cover the UTF-8 path both ways.
    for (int i = 0; i < 32; ++i) {
        const Section s {{"Enabled", QString::number(i % 2)}, {"Freq", QString::number(i % 10)},
                         {"Hour", QString::number(i % 24)}, {"Minute", QString::number((i * 7) % 60)},
                         {"Month", QString::number(i % 12 + 1)}, {"Day", QString::number(i % 31 + 1)},
                         {"Year", QString::number(2000 + i)}, {"Rem", QStringLiteral("Reminder %1 お茶").arg(i)},
                         {"Wav", QStringLiteral("/home/me/sounds/alarm%1.wav").arg(i)}};
        expected[AlarmSection(i)] = s;
        file += "[" + AlarmSection(i).toUtf8() + "]\n";
        // File text and expected map come from the same Section, so the two cannot drift apart
        // when a field is added or changed.
        for (auto it = s.begin(); it != s.end(); ++it)
            file += it.key().toUtf8() + "=" + it.value().toUtf8() + "\n";
    }
    WriteSettingsFile(file);

    Load();
    EXPECT_EQ((std::array {m_nInterval, m_nLeft, m_nTop}), (std::array {250, -40, 310}));
    EXPECT_EQ(Values(Options()), (std::array {1, 1, 0, 0, 1, 1, 0}));
    EXPECT_EQ(ChimeAndMenu(), (std::array {2, 1, -1}));
    // The topping text alternates from a leading 1, so even positions are set. Checking 0, 1 and
    // 32 covers both values and the last of the 33 flags.
    EXPECT_TRUE(Pizza().aTopping[0]);
    EXPECT_FALSE(Pizza().aTopping[1]);
    EXPECT_TRUE(Pizza().aTopping[32]);
    std::string line;
    Table().Alarms()[7].FormatLine(line);
    // Alarm 7 is enabled as 7 % 2 is 1, has frequency 7, and rings at 7:49 because 7 * 7 is 49.
    EXPECT_EQ(line, "E | Reminder 7 お茶 - Thursday's 07:49");
    Table().Alarms()[10].FormatLine(line);
    // Alarm 10 has frequency 10 % 10, which is 0, and is disabled. Its line shows the reminder
    // alone, although hour and minute are stored.
    EXPECT_EQ(line, "  | Reminder 10 お茶");
    EXPECT_EQ(Table().Alarms()[31].SoundFile, "/home/me/sounds/alarm31.wav");

    EXPECT_EQ(ReadIni(LoadAndSave()), expected);
    // A second round changes nothing.
    EXPECT_EQ(ReadIni(LoadAndSave()), expected);
}

TEST_F(SettingsTest, StateChangedDuringARunIsWritten)
{
    Load();
    ClockState& state = m_pLoaded->state;
    // Options are copied, changed and handed back through Set, because Values gives only read
    // access to them.
    DisplayOptions options = state.options.Values();
    options.bDigital = true;
    options.bPrice = false;
    state.options.Set(options);
    ToppingFlags toppings {};
    toppings[12] = true;
    toppings[31] = true;
    // Flags 12 and 31 become the characters at those positions, counted from 0, in the Item text
    // expected below.
    state.pizza.Set(PizzaChoice {27, toppings});
    // Not written at the close: the chime dialog writes it on its own.
    AlarmScheduleTestAccess::Table(state.alarms).SetChimes(3, false);
    AlarmSettings settings;
    settings.Frequency = kFreqWeekdays;
    settings.Hour = 6;
    settings.Minute = 45;
    settings.Reminder = "Up";
    CAlarm alarm;
    alarm.SetSettings(settings);
    alarm.Enabled = true;
    state.alarms.SetAlarm(30, alarm);
    // The source installed by Load reads m_start when it is called, not when it was set. Replacing
    // it here is therefore enough to make the run end at 12, 34.
    m_start = RunState {QPoint(12, 34), 100, DateTime {}};
    m_pLoaded->state.run.End();

    // Starting from the full default map and overriding only what was changed also catches a save
    // that alters some other key by accident.
    Ini expected = DefaultIni();
    expected["OPTION"]["Digital"] = "1";
    expected["OPTION"]["Price"] = "0";
    expected["ORDER"] = {{"Item", "000000000000100000000000000000010"}, {"Menu", "27"}};
    expected["POSITION"] = {{"Left", "12"}, {"Top", "34"}};
    expected[AlarmSection(30)] = {{"Enabled", "1"}, {"Freq", "2"}, {"Hour", "6"}, {"Minute", "45"}, {"Month", "1"},
                                  {"Day", "1"}, {"Year", "1900"}, {"Rem", "Up"}, {"Wav", ""}};
    EXPECT_EQ(ReadIni(ReadSettingsFile()), expected);
}

// Hand-damaged files: the bad value takes its default or range rule, every
// other value is kept, and the file written back is clean and stable.
TEST_F(SettingsTest, HandDamagedFilesLoadSafelyAndKeepEverythingReadable)
{
    struct Expect
    {
        const char* pszSection;
        const char* pszKey;
        QString value;
    };
    struct Case
    {
        const char* pszName;
        QByteArray file;
        // Only the keys a case is about are listed; the loop below checks separately that the
        // remaining keys exist.
        std::vector<Expect> expected;
    };
    // The bytes include zeros, so the array must be turned into a QByteArray with an explicit
    // length. Built from the bare pointer, the text would stop at the first zero.
    static const char kNotIni[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe{\"json\": [1, 2]}\n";
    // The reminder limit counts characters, not bytes: 40 of these, three bytes each in UTF-8, are
    // cut to 32, and 31 letters leave room for exactly one more.
    const QString kJapanese32 = QString(32, QChar(0x65E5));
    // One slash and 259 letters make 260 characters, the longest sound file name kept. The case
    // appends three more and expects them cut off.
    const QString kLongWav = QStringLiteral("/") + QString(259, QLatin1Char('w'));
    // Numbers too large for 32 bits take the default: Menu=4294967298 gives 0, not 2. Alarm time
    // fields that fit 32 bits are first reduced to 16 and then checked for range: Minute=65595
    // becomes 59, Hour=65543 becomes 7 and Year=-1 becomes 65535, while Hour=24 stays out of range
    // and becomes 0. CHIME keeps its odd values in the file, as closing does not write that
    // section.
    const std::vector<Case> cases = {
        {"non-numeric integers",
         "[TIMER]\nInterval=fast\n[POSITION]\nLeft=12px\nTop=7\n[OPTION]\nPrice=yes\nShadow=0\n"
         "[ALARM03]\nEnabled=1\nFreq=1\nHour=abc\nMinute=45\nMonth=\nYear=20x6\n",
         {{"TIMER", "Interval", "100"}, {"POSITION", "Left", "0"}, {"POSITION", "Top", "7"},
          {"OPTION", "Price", "1"}, {"OPTION", "Shadow", "0"},
          {"ALARM03", "Enabled", "1"}, {"ALARM03", "Freq", "1"}, {"ALARM03", "Hour", "0"},
          {"ALARM03", "Minute", "45"}, {"ALARM03", "Month", "1"}, {"ALARM03", "Year", "1900"}}},
        {"integers beyond 32 bits",
         "[POSITION]\nLeft=4294967296\nTop=-20\n[OPTION]\nDate=99999999999\n[ORDER]\nMenu=4294967298\n"
         "[ALARM04]\nEnabled=4294967297\nYear=99999999999\nHour=7\nMinute=30\nFreq=1\n",
         {{"POSITION", "Left", "0"}, {"POSITION", "Top", "-20"}, {"OPTION", "Date", "0"}, {"ORDER", "Menu", "0"},
          {"ALARM04", "Enabled", "0"}, {"ALARM04", "Year", "1900"}, {"ALARM04", "Hour", "7"}}},
        {"integers in 16 bits",
         "[ALARM05]\nHour=-1\nMinute=65595\nMonth=13\nDay=0\nYear=65536\n[ALARM06]\nHour=24\nMonth=13\nYear=-1\n"
         "[ALARM07]\nHour=65543\nYear=2026\n",
         {{"ALARM05", "Hour", "0"}, {"ALARM05", "Minute", "59"}, {"ALARM05", "Month", "1"}, {"ALARM05", "Day", "1"},
          {"ALARM05", "Year", "0"}, {"ALARM06", "Hour", "0"}, {"ALARM06", "Month", "1"},
          {"ALARM06", "Year", "65535"}, {"ALARM07", "Hour", "7"}, {"ALARM07", "Year", "2026"}}},
        {"flags other than 0 and 1",
         "[OPTION]\nDate=2\nDigital=-1\nPrice=0\nRound=7\nRingUntilAnswered=5\n[CHIME]\nWhen=9\nRem=5\n"
         "[ALARM08]\nEnabled=3\nFreq=1\n",
         {{"OPTION", "Date", "1"}, {"OPTION", "Digital", "1"}, {"OPTION", "Price", "0"}, {"OPTION", "Round", "1"},
          {"OPTION", "RingUntilAnswered", "1"}, {"CHIME", "When", "9"}, {"CHIME", "Rem", "5"},
          {"ALARM08", "Enabled", "1"}}},
        {"ring until answered, negative", "[OPTION]\nRingUntilAnswered=-3\n", {{"OPTION", "RingUntilAnswered", "1"}}},
        {"ring until answered, no number", "[OPTION]\nRingUntilAnswered=yes\n", {{"OPTION", "RingUntilAnswered", "0"}}},
        {"ring until answered, empty", "[OPTION]\nRingUntilAnswered=\n", {{"OPTION", "RingUntilAnswered", "0"}}},
        // A snoozed ring is kept as the clock writes it, with its offset from
        // UTC (one of an older version without it is taken in the clock's
        // zone); anything else is no snooze, and its value is emptied. So is
        // one the clock cannot have made: on a line without a reminder (it
        // would sound with no window), or more than ten minutes ahead.
        {"snoozed ring",
         "[ALARM19]\nEnabled=1\nFreq=1\nHour=9\nMinute=55\nRem=Tea\nSnooze=2026-12-16 10:05:03 +00:00\n",
         {{"ALARM19", "Snooze", "2026-12-16 10:05:03 +00:00"}, {"ALARM19", "Minute", "55"}}},
        {"snoozed ring of the old form", "[ALARM19]\nEnabled=1\nFreq=1\nHour=7\nMinute=40\nRem=Tea\nSnooze=2026-12-16 07:50:03\n",
         {{"ALARM19", "Snooze", "2026-12-16 07:50:03 +00:00"}}},
        {"snoozed rings the clock cannot have made",
         "[ALARM23]\nSnooze=2026-12-16 09:59:00 +00:00\n[ALARM24]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\nRem=Tea\n"
         "Snooze=2099-01-01 07:40:00 +00:00\n[ALARM25]\nRem=Tea\nSnooze=2026-12-16 10:10:01 +00:00\n",
         {{"ALARM23", "Snooze", ""}, {"ALARM24", "Snooze", ""}, {"ALARM25", "Snooze", ""}}},
        {"damaged snoozed rings",
         "[ALARM20]\nSnooze=tomorrow\n[ALARM21]\nSnooze=2026-02-30 07:50:03\n[ALARM22]\nSnooze=2026-12-16 7:50:03\n",
         {{"ALARM20", "Snooze", ""}, {"ALARM21", "Snooze", ""}, {"ALARM22", "Snooze", ""}}},
        {"empty topping text", "[ORDER]\nItem=\nMenu=-1\n",
         {{"ORDER", "Item", QString(33, QLatin1Char('0'))}, {"ORDER", "Menu", "-1"}}},
        {"one topping", "[ORDER]\nItem=1\nMenu=-1\n",
         {{"ORDER", "Item", "1" + QString(32, QLatin1Char('0'))}}},
        {"topping text with other characters", "[ORDER]\nItem=01x1-\xc3\xa9\nMenu=-1\n",
         {{"ORDER", "Item", "0101" + QString(29, QLatin1Char('0'))}}},
        {"over-long topping text", "[ORDER]\nItem=" + QByteArray(40, '1') + "\nMenu=-1\n",
         {{"ORDER", "Item", QString(33, QLatin1Char('1'))}}},
        {"menu below the menu", "[ORDER]\nMenu=-2\n", {{"ORDER", "Menu", "0"}}},
        {"menu above the menu", "[ORDER]\nMenu=33\n", {{"ORDER", "Menu", "0"}}},
        {"menu far above the menu", "[ORDER]\nMenu=2147483647\n", {{"ORDER", "Menu", "0"}}},
        {"unnamed menu index", "[ORDER]\nMenu=20\n", {{"ORDER", "Menu", "20"}}},
        {"lunch set out of lunch time", "[ORDER]\nMenu=30\n", {{"ORDER", "Menu", "0"}}},
        {"alarm code of a chime", "[ALARM09]\nEnabled=1\nFreq=-1\nHour=7\nMinute=30\nRem=Tea\n",
         {{"ALARM09", "Enabled", "0"}, {"ALARM09", "Freq", "0"}, {"ALARM09", "Hour", "7"},
          {"ALARM09", "Minute", "30"}, {"ALARM09", "Rem", "Tea"}}},
        {"alarm code beyond Saturday", "[ALARM10]\nEnabled=1\nFreq=2147483647\nHour=8\n",
         {{"ALARM10", "Enabled", "0"}, {"ALARM10", "Freq", "0"}, {"ALARM10", "Hour", "8"}}},
        {"over-long reminder, multi-byte",
         "[ALARM11]\nRem=" + QString(40, QChar(0x65E5)).toUtf8() + "\n[ALARM12]\nRem=" + QByteArray(31, 'a')
             + "\xe6\x97\xa5\xe6\x97\xa5\n",
         {{"ALARM11", "Rem", kJapanese32}, {"ALARM12", "Rem", QString(31, QLatin1Char('a')) + QChar(0x65E5)}}},
        {"over-long sound file", "[ALARM13]\nWav=" + (kLongWav + "xyz").toUtf8() + "\n",
         {{"ALARM13", "Wav", kLongWav}}},
        {"reminder with a comma and quotes", "[ALARM14]\nRem=\"Tea, then \\\"cake\\\"\"\n",
         {{"ALARM14", "Rem", "Tea, then \"cake\""}}},
        // A stray byte reads as one replacement character; an unfinished
        // sequence at the very end of a value is dropped by the reader.
        {"non-UTF-8 bytes",
         "[ALARM15]\nRem=caf\xe9 au lait\nHour=9\n[OPTION]\nRound=1\n[ALARM16]\nRem=caf\xc3\nHo\xffur=3\nMinute=8\n",
         {{"ALARM15", "Rem", QStringLiteral("caf") + QChar(0xFFFD) + QStringLiteral(" au lait")},
          {"ALARM15", "Hour", "9"}, {"OPTION", "Round", "1"}, {"ALARM16", "Rem", "caf"}, {"ALARM16", "Hour", "0"},
          {"ALARM16", "Minute", "8"}}},
        {"truncated file", "[TIMER]\nInterval=200\n[ALARM16]\nEnabled=1\nFreq=1\nHour=6\nMinu",
         {{"TIMER", "Interval", "200"}, {"ALARM16", "Enabled", "1"}, {"ALARM16", "Hour", "6"},
          {"ALARM16", "Minute", "0"}}},
        {"truncated section header", "[TIMER]\nInterval=300\n[ALARM1",
         {{"TIMER", "Interval", "300"}}},
        {"missing sections", "[ALARM17]\nEnabled=1\nFreq=3\nHour=10\n",
         {{"ORDER", "Menu", "0"}, {"OPTION", "Price", "1"}, {"ALARM17", "Freq", "3"}, {"ALARM17", "Hour", "10"}}},
        {"not INI at all", QByteArray(kNotIni, sizeof kNotIni - 1),
         {{"TIMER", "Interval", "100"}, {"OPTION", "Price", "1"}, {"ORDER", "Menu", "0"}}},
        {"broken section header in the middle", "[OPTION\nDate=1\n[TIMER]\nInterval=50\n[ALARM18]\nHour=5\n",
         {{"TIMER", "Interval", "50"}, {"ALARM18", "Hour", "5"}}},
        {"lines that are no settings", "[TIMER]\nthis line means nothing\nInterval=400\n=7\n[POSITION]\nTop=9\n",
         {{"TIMER", "Interval", "400"}, {"POSITION", "Top", "9"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        WriteSettingsFile(c.file);
        const Ini first = ReadIni(LoadAndSave());
        // The fallback text matters for the cases that expect an empty value, such as a rejected
        // Snooze: without it, a key that is absent would compare equal to one that is present but
        // empty.
        for (const Expect& e : c.expected)
            EXPECT_EQ(first.value(e.pszSection).value(e.pszKey, "<missing>"), e.value) << e.pszSection << '/' << e.pszKey;
        // Whatever was damaged, every section the program writes is complete.
        const Ini defaults = DefaultIni();
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            // Only the presence of each key is tested, since its value may rightly differ from the
            // default in a given case.
            for (auto key = it.value().begin(); key != it.value().end(); ++key)
                EXPECT_TRUE(first.value(it.key()).contains(key.key())) << it.key().toStdString() << '/' << key.key().toStdString();
        }
        // And the clean file reads back to itself.
        EXPECT_EQ(ReadIni(LoadAndSave()), first);
    }
}

TEST_F(SettingsTest, AlarmFieldsOutOfRangeLoadClampedAndAreWrittenBackThatWay)
{
    WriteSettingsFile("[ALARM02]\nEnabled=1\nFreq=0\nHour=24\nMinute=61\nMonth=13\nDay=32\nYear=2027\n");
    Load();
    // This reference points into the state that the LoadAndSave below replaces, so each check on
    // it has to come before that call.
    const CAlarm& alarm = Table().Alarms()[2];
    // A field out of range goes to its lowest valid value, not to the nearest limit: hour 24 and
    // minute 61 become 0, month 13 and day 32 become 1. The year 2027 is in range and stays.
    EXPECT_EQ((std::array {int {alarm.Hour}, int {alarm.Minute}, int {alarm.Month}, int {alarm.Day}, int {alarm.Year}}),
              (std::array {0, 0, 1, 1, 2027}));
    EXPECT_FALSE(alarm.Fired);
    const Ini written = ReadIni(LoadAndSave());
    EXPECT_EQ(written.value("ALARM02"), (Section {{"Enabled", "1"}, {"Freq", "0"}, {"Hour", "0"}, {"Minute", "0"},
                                                  {"Month", "1"}, {"Day", "1"}, {"Year", "2027"}, {"Rem", ""},
                                                  {"Wav", ""}}));
}

TEST_F(SettingsTest, ChimeModeIsClampedOnLoad)
{
    // Here the nearest limit does apply: -5 gives 0 and 4 gives 3, while text that is no number
    // gives 0. The table in memory holds the corrected mode, but the file keeps the text it had,
    // even "x".
    const struct { const char* pszWhen; int nChime; } cases[] = {
        {"-5", 0}, {"0", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 3}, {"2147483647", 3}, {"x", 0},
    };
    for (const auto& c : cases) {
        WriteSettingsFile(QByteArray("[CHIME]\nWhen=") + c.pszWhen + "\nRem=0\n");
        const Ini written = ReadIni(LoadAndSave());
        EXPECT_EQ(Table().ChimeMode(), c.nChime) << c.pszWhen;
        EXPECT_EQ(written.value("CHIME").value("When"), c.pszWhen) << "the closing clock leaves CHIME alone";
    }
}

TEST_F(SettingsTest, StoredMenuChoiceFollowsTheRulesOfTheStartMoment)
{
    // The same stored index can be kept or replaced by 0 depending on the day and hour: 30 holds
    // on Friday at noon but not on Saturday, and 26 holds at 3:00 but not at 10:00. The value -1
    // is kept whatever is on offer.
    const struct { const char* pszMenu; int y, mo, d, h; int nMenu; } cases[] = {
        {"30", 2026, 12, 19, 12, 0},  // Saturday: no lunch sets
        {"30", 2026, 12, 18, 12, 30}, // Friday noon: lunch
        {"28", 2026, 12, 16, 3, 28},  // 03:00: a special (29) is on offer
        {"26", 2026, 12, 12, 3, 26},
        {"26", 2026, 12, 16, 10, 0},  // no special
        {"-1", 2026, 12, 19, 3, -1},
        {"33", 2026, 12, 18, 12, 0},  // past the menu, even at lunch time
        {"-7", 2026, 12, 18, 12, 0},
    };
    for (const auto& c : cases) {
        // Time and file must both be in place before the clock starts, because the stored choice
        // is judged at that moment. Each row runs at ten minutes past its hour.
        FakeClock::Set(c.y, c.mo, c.d, c.h, 10, 0);
        WriteSettingsFile(QByteArray("[ORDER]\nMenu=") + c.pszMenu + "\n");
        RunningClock& clock = NewClock();
        clock.Start();
        EXPECT_EQ(clock.state.pizza.Choice().nMenu, c.nMenu) << c.pszMenu << " on the " << c.d << " at " << c.h;
        CloseClock();
    }
}

TEST_F(SettingsTest, UnknownKeysAndSectionsSurviveASave)
{
    // Two kinds of unknown entry are covered: strange keys inside sections the program itself
    // writes, and a whole section it does not know. The quoted value has a comma, which must not
    // split it into a list.
    WriteSettingsFile("[OPTION]\nDate=1\nColour=teal\n[PLUGINS]\nweather=on\nCity=\"Kyoto, Japan\"\n"
                      "[ALARM00]\nNap=5\nHour=6\n");
    const Ini written = ReadIni(LoadAndSave());
    EXPECT_EQ(written.value("OPTION").value("Colour"), "teal");
    EXPECT_EQ(written.value("OPTION").value("Date"), "1");
    EXPECT_EQ(written.value("PLUGINS"), (Section {{"weather", "on"}, {"City", "Kyoto, Japan"}}));
    EXPECT_EQ(written.value("ALARM00").value("Nap"), "5");
    EXPECT_EQ(written.value("ALARM00").value("Hour"), "6");
}

TEST_F(SettingsTest, SaveLeavesOnlyTheSettingsFileBehind)
{
    WriteSettingsFile("[TIMER]\nInterval=120\n");
    LoadAndSave();
    const QFileInfo info(SettingsFilePath());
    // Hidden entries are included so that a leftover lock or temporary file whose name starts with
    // a dot is also noticed.
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(entries, QStringList {info.fileName()});
}

TEST_F(SettingsTest, UnwritableFolderNeitherCrashesNorHangs)
{
    // A plain file where the settings folder should be: nothing can be created
    // below it, whoever runs the test.
    QTemporaryDir dir;
    const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
    {
        // The inner scope closes the file, which flushes its one byte to disk before the clock
        // runs and before the content is compared at the end.
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // The folder has to be redirected before the clock is created and started, so that both its
    // load and its save meet the blocked path.
    SettingsStore::SetFolder(blocker);
    {
        RunningClock& clock = NewClock();
        clock.Start();
        EXPECT_TRUE(clock.state.options.Values().bPrice);
        // Changing an option gives the clock something new to store, so the failing path is tried
        // with a real change as well as at the close.
        DisplayOptions options = clock.state.options.Values();
        options.bDigital = true;
        clock.state.options.Set(options);
        CloseClock();
    }
    EXPECT_FALSE(QFileInfo::exists(SettingsStore::ProfilePath()));
    // The blocking file must still hold its single byte, which shows that the failed save neither
    // replaced nor emptied it.
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("x"));
}

TEST_F(SettingsTest, TheWindowsPositionIsWrittenWhenTheClockEnds)
{
    WriteSettingsFile("[POSITION]\nLeft=40\nTop=30\n");
    {
        RunningClock& clock = NewClock();
        CClockDlg& dlg = clock.window;
        clock.Start();
        EXPECT_EQ((std::array {dlg.Placement().RestoredTopLeft().x(), dlg.Placement().RestoredTopLeft().y()}), (std::array {40, 30}));
        dlg.show();
        dlg.move(90, 70);
        // The expected position is what the window reports, not 90 and 70, because the platform
        // may place it elsewhere. It is read before closing, while the window is still shown.
        const QPoint where = dlg.frameGeometry().topLeft();
        dlg.close();
        const Ini written = ReadIni(ReadSettingsFile());
        EXPECT_EQ(written.value("POSITION"),
                  (Section {{"Left", QString::number(where.x())}, {"Top", QString::number(where.y())}}));
    }
}

TEST_F(SettingsTest, AlarmSectionsAreWrittenOnTheirOwn)
{
    // Neither Load nor End is used in this test: SetAlarm alone must bring the change to the file.
    WriteSettingsFile("[TIMER]\nInterval=150\n[OPTION]\nDate=1\n");
    AlarmSettings settings;
    settings.Frequency = 5;
    settings.Hour = 21;
    settings.Minute = 15;
    settings.Reminder = "Bins";
    CAlarm alarm;
    alarm.SetSettings(settings);
    alarm.Enabled = true;
    State().state.alarms.SetAlarm(0, alarm);
    const Ini written = ReadIni(ReadSettingsFile());
    Ini expected;
    expected["TIMER"] = {{"Interval", "150"}};
    expected["OPTION"] = {{"Date", "1"}};
    // Setting one alarm writes all 32 alarm sections. TIMER and OPTION keep just the key they had,
    // and POSITION and ORDER do not appear, so the full comparison shows that nothing outside the
    // alarms was written.
    for (int i = 0; i < 32; ++i)
        expected[AlarmSection(i)] = DefaultAlarm();
    expected["ALARM00"] = {{"Enabled", "1"}, {"Freq", "5"}, {"Hour", "21"}, {"Minute", "15"}, {"Month", "1"},
                           {"Day", "1"}, {"Year", "1900"}, {"Rem", "Bins"}, {"Wav", ""}};
    EXPECT_EQ(written, expected);
}

} // namespace
