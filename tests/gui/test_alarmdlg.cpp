// test_alarmdlg.cpp - the alarm setup dialog, driven as a user would drive it.
#include "support/inifile.h"
#include "support/testenv.h"

#include "alarm/alarmdlg.h"
#include "alarm/core/alarm.h"
#include "base/snapshot.h"
#include "platform/settingsstore.h"
#include "platform/updown.h"
#include "state/clocksettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

namespace {

// The dialog's controls by name.
constexpr const char* kList = "alarmList";
constexpr const char* kFrequency = "frequency";
constexpr const char* kHour = "hour";
constexpr const char* kMinute = "minute";
constexpr const char* kMonth = "month";
constexpr const char* kDay = "day";
constexpr const char* kYear = "year";
constexpr const char* kReminder = "reminder";
constexpr const char* kCurrentTime = "currentTime";
constexpr const char* kEnable = "enable";
constexpr const char* kDisable = "disable";
constexpr const char* kSave = "save";

// Records what fired instead of sounding it.
class RecordingFirer : public AlarmFirer
{
public:
    // Keeps the address, not a copy: Check() passes a reference into the clock's own alarm array,
    // so an entry shows that alarm's state at the time it is read, not at the time it fired.
    void Fire(CAlarm& alarm, const DateTime&) override { fired.push_back(&alarm); }
    void FireTimer(const Countdown&, const DateTime&) override {}
    std::vector<CAlarm*> fired;
};

// Builds the settings without any range check, so a test can ask for values the dialog refuses.
// The int arguments are cut to the 16 bits of the fields. The default date, 1 January 1900, is
// also the one the dialog stores for a repeating alarm whose typed date does not exist.
AlarmSettings Settings(int nFrequency, int nHour, int nMinute, int nMonth = 1, int nDay = 1, int nYear = 1900,
                       std::string reminder = {}, std::string soundFile = {})
{
    AlarmSettings s;
    s.Frequency = nFrequency;
    s.Hour = static_cast<std::uint16_t>(nHour);
    s.Minute = static_cast<std::uint16_t>(nMinute);
    s.Month = static_cast<std::uint16_t>(nMonth);
    s.Day = static_cast<std::uint16_t>(nDay);
    s.Year = static_cast<std::uint16_t>(nYear);
    s.Reminder = std::move(reminder);
    s.SoundFile = std::move(soundFile);
    return s;
}


// The nine keys of one alarm section as the file should hold them.
QMap<QString, QString> Section(int bEnabled, const AlarmSettings& s)
{
    // The values are the unpadded decimal texts of the settings, hour 7 as "7". The result is
    // compared with a parsed section as a whole, so a key too many in the file fails a test just
    // as a missing or wrong one does.
    return {
        {QStringLiteral("Enabled"), QString::number(bEnabled)},
        {QStringLiteral("Freq"), QString::number(s.Frequency)},
        {QStringLiteral("Hour"), QString::number(s.Hour)},
        {QStringLiteral("Minute"), QString::number(s.Minute)},
        {QStringLiteral("Month"), QString::number(s.Month)},
        {QStringLiteral("Day"), QString::number(s.Day)},
        {QStringLiteral("Year"), QString::number(s.Year)},
        {QStringLiteral("Rem"), QString::fromStdString(s.Reminder)},
        {QStringLiteral("Wav"), QString::fromStdString(s.SoundFile)},
    };
}

// The number is padded to two digits with zeros: 7 gives ALARM07 and 31 gives ALARM31.
QString SectionName(int nIndex) { return QStringLiteral("ALARM%1").arg(nIndex, 2, 10, QLatin1Char('0')); }

void ExpectSameEntry(const CAlarm& actual, const CAlarm& expected, int nIndex)
{
    SCOPED_TRACE(nIndex);
    EXPECT_EQ(actual.Enabled, expected.Enabled);
    EXPECT_EQ(actual.Fired, expected.Fired);
    EXPECT_EQ(actual.Frequency, expected.Frequency);
    // The five values are compared as one array, so a mismatch prints the whole date and time. The
    // outer parentheses are needed because the preprocessor would take the commas inside the
    // braces as separators of the macro's arguments.
    EXPECT_EQ((std::array {actual.Year, actual.Month, actual.Day, actual.Hour, actual.Minute}),
              (std::array {expected.Year, expected.Month, expected.Day, expected.Hour, expected.Minute}));
    EXPECT_EQ(actual.Reminder, expected.Reminder);
    EXPECT_EQ(actual.SoundFile, expected.SoundFile);
}

// An alarm typed into the fields (reminder "Changed") and the button clicked
// after it; pszLine is the list line expected, where a case has one.
struct TypedAlarm
{
    const char* pszName;
    int nFrequency;
    // The fields are kept as the text to type, not as numbers, so that a case can hold input such
    // as "-1", "24" or "10000".
    const char* hour;
    const char* minute;
    const char* month;
    const char* day;
    const char* year;
    const char* pszButton;
    const char* pszLine = nullptr;
};

// Fixture that drives a real dialog with mouse and key events. A test usually fills the clock's
// alarms with SetAlarm(), calls Open(), puts a Closer on the stack, then selects a line, types and
// clicks. What it reads back is either the dialog's list and fields, its working state, or
// Alarms() and the settings file, which change when "OK" is clicked.
class AlarmDlgTest : public AppTest
{
protected:
    // The clock's alarms, which the dialog edits; the fake clock reads
    // Wednesday 2026-12-16 10:00:00.
    std::span<CAlarm, kAlarmCount> Alarms() { return State().Alarms().Alarms(); }
    // Copies by value, so the result stays as it was while the dialog or a due check changes the
    // clock's alarms.
    std::array<CAlarm, kAlarmCount> CopyOfAlarms()
    {
        std::array<CAlarm, kAlarmCount> copy;
        std::copy(Alarms().begin(), Alarms().end(), copy.begin());
        return copy;
    }

    // Writes straight into the clock's array, past the dialog's checks. That is how tests get an
    // enabled one-time alarm whose time is already over, which "Enable" would refuse. The tests
    // call it before the dialog is created.
    void SetAlarm(int nIndex, int bEnabled, const AlarmSettings& settings)
    {
        CAlarm& alarm = Alarms()[static_cast<std::size_t>(nIndex)];
        alarm.SetSettings(settings);
        alarm.Enabled = bEnabled != 0;
    }

    // The clock's due test of alarm nIndex at the fake clock's time; what
    // fires is handed to the firer, as the clock does.
    bool Check(int nIndex)
    {
        CAlarm& alarm = Alarms()[static_cast<std::size_t>(nIndex)];
        const DateTime now = State().Now().Now();
        // CheckDue() decides and also changes the alarm: a one-time alarm that was due is switched
        // off afterwards, although the recording firer only notes it. Calling Check() twice is
        // therefore not the same as calling it once.
        const bool bFired = alarm.CheckDue(now);
        if (bFired)
            m_firer.Fire(alarm, now);
        return bFired;
    }

    // Opens the dialog as the menu command does, but without its own loop, so
    // the test can drive it; the dialog is closed again at the end of the test.
    CAlarmDlg& Open()
    {
        // The assignment destroys the dialog of an earlier Open(), so references and widget
        // pointers taken from that one must not be used any more. A test that opens the dialog
        // repeatedly lets its Closer run first.
        m_pDlg = NewAlarmDlg();
        m_pDlg->show();
        return *m_pDlg;
    }

    void CloseIfOpen()
    {
        // Does nothing when the test has already closed the dialog by "OK" or in another way.
        // Otherwise it clicks "cancel", so leaving a test early stores nothing.
        if (m_pDlg && m_pDlg->isVisible())
            QTest::mouseClick(Button("cancel"), Qt::LeftButton);
    }

    // Dereferences m_pDlg without a check, so this and the accessors below need a dialog first,
    // made by Open() or assigned by the test itself.
    CAlarmDlg& Dlg() { return *m_pDlg; }
    QListWidget* List() { return Dlg().Control<QListWidget>(kList); }
    QComboBox* Combo() { return Dlg().Control<QComboBox>(kFrequency); }
    QLineEdit* Edit(const char* pszName) { return Dlg().Control<QLineEdit>(pszName); }
    QAbstractButton* Button(const char* pszName) { return Dlg().Control<QAbstractButton>(pszName); }
    QString Line(int nLine) { return List()->item(nLine)->text(); }

    void SelectLine(int nLine)
    {
        QListWidgetItem* pItem = List()->item(nLine);
        // Scrolling comes first: the rectangle of a line outside the visible part lies outside the
        // viewport, and the click would miss it.
        List()->scrollToItem(pItem);
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, List()->visualItemRect(pItem).center());
        // A failed ASSERT leaves this helper, not the calling test, which goes on with whatever
        // line is selected.
        ASSERT_EQ(List()->currentRow(), nLine);
    }

    void ChooseFrequency(int nCode)
    {
        // Keyboard choice, as with the arrow keys on the closed combo box.
        Combo()->setFocus();
        // Home goes to entry 0 whatever was chosen before, so the number of Down presses equals
        // the code: for 2 the box passes One-Time and Daily and stops at "Weekday's". The dialog
        // sees the choices in between as well, as it would with a user.
        QTest::keyClick(Combo(), Qt::Key_Home);
        for (int i = 0; i < nCode; ++i)
            QTest::keyClick(Combo(), Qt::Key_Down);
        ASSERT_EQ(Combo()->currentIndex(), nCode);
    }

    void Type(const char* pszName, const QString& text)
    {
        QLineEdit* pEdit = Edit(pszName);
        pEdit->setFocus();
        // Selecting everything and deleting it first makes the text replace the old one. With an
        // empty text the field is simply left empty, which some cases rely on.
        QTest::keyClick(pEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(pEdit, Qt::Key_Delete);
        TypeText(pEdit, text);
    }

    // Latin text arrives as key presses; other scripts and accented letters
    // arrive as an input method's committed text.
    static void TypeText(QWidget* pWidget, const QString& text)
    {
        qsizetype i = 0;
        while (i < text.size()) {
            // Splits the text into runs that are wholly ASCII or wholly not. "Café crème" goes out
            // as keys "Caf", commit "é", keys " cr", commit "è", keys "me", so the order of the
            // characters is kept.
            const bool bAscii = text[i].unicode() < 0x80;
            qsizetype j = i;
            while (j < text.size() && (text[j].unicode() < 0x80) == bAscii)
                ++j;
            const QString run = text.mid(i, j - i);
            if (bAscii) {
                QTest::keyClicks(pWidget, run);
            } else {
                QInputMethodEvent event;
                event.setCommitString(run);
                QApplication::sendEvent(pWidget, &event);
            }
            // The character at i always matches its own kind, so j has moved by at least one and
            // the loop ends.
            i = j;
        }
    }

    // Types a whole alarm into the controls of the selected line.
    void TypeAlarm(int nFrequency, const QString& hour, const QString& minute, const QString& month,
                   const QString& day, const QString& year, const QString& reminder = {})
    {
        // The frequency has to be chosen before the date is filled in, because it decides whether
        // the date fields are enabled and so which way the loop below takes.
        ChooseFrequency(nFrequency);
        Type(kHour, hour);
        Type(kMinute, minute);
        // The date fields are disabled for repeating alarms; the spin controls
        // and the program may still fill them.
        for (const auto& [pszName, text] : {std::pair {kMonth, month}, std::pair {kDay, day}, std::pair {kYear, year}}) {
            // A disabled field takes no key presses, so its text is set directly. This lets a
            // repeating alarm be given an impossible date.
            if (Edit(pszName)->isEnabled())
                Type(pszName, text);
            else
                Edit(pszName)->setText(text);
        }
        Type(kReminder, reminder);
    }

    void Click(const char* pszName) { QTest::mouseClick(Button(pszName), Qt::LeftButton); }

    void TypeAndClick(const TypedAlarm& c)
    {
        // The reminder is always "Changed", so a line that was wrongly applied can be told from
        // the one that stood there before.
        TypeAlarm(c.nFrequency, QString::fromLatin1(c.hour), QString::fromLatin1(c.minute), QString::fromLatin1(c.month),
                  QString::fromLatin1(c.day), QString::fromLatin1(c.year), QStringLiteral("Changed"));
        Click(c.pszButton);
    }

    RecordingFirer m_firer;
    // Owns the dialog. A closed dialog stays alive until the next one is assigned or the fixture
    // ends, so its result and visibility can still be read after closing.
    std::unique_ptr<CAlarmDlg> m_pDlg;

    // Closes the dialog when the scope is left, including the early return of a failed ASSERT. It
    // is declared after Open(), and inside the loop body where a test opens the dialog repeatedly,
    // so it runs before the next dialog replaces this one.
    struct Closer
    {
        AlarmDlgTest* pTest;
        ~Closer() { pTest->CloseIfOpen(); }
    };
};

TEST_F(AlarmDlgTest, OpensOnTheNextAlarmOrOnLineZero)
{
    struct Case
    {
        const char* pszName;
        std::function<void()> setup;
        int nExpectedLine;
    };
    const Case cases[] = {
        {"no alarm at all", [] {}, 0},
        {"only past and disabled alarms",
         [this] {
             SetAlarm(3, 1, Settings(kFreqOneTime, 9, 0, 12, 16, 2026));
             SetAlarm(4, 0, Settings(kFreqDaily, 11, 0));
         },
         0},
        {"the sooner of two",
         [this] {
             // Seen from 10:00, the daily 07:30 comes round tomorrow, the one-time alarm is due
             // today at 12:15 and the daily 10:30 in half an hour. The soonest stands last in the
             // list, so neither the first enabled line nor the lowest time of day would give the
             // right answer.
             SetAlarm(5, 1, Settings(kFreqDaily, 7, 30, 1, 1, 1900, "Tea"));
             SetAlarm(9, 1, Settings(kFreqOneTime, 12, 15, 12, 16, 2026, "Lunch"));
             SetAlarm(20, 1, Settings(kFreqDaily, 10, 30));
         },
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The cases share the clock's array, so what the previous case set is wiped before the
        // next setup. The dialog is opened after both.
        for (CAlarm& alarm : Alarms())
            alarm = CAlarm();
        c.setup();
        Open();
        Closer closer {this};
        EXPECT_EQ(List()->count(), 32);
        EXPECT_EQ(List()->currentRow(), c.nExpectedLine);
        // The selected alarm is loaded into the controls.
        const CAlarm& alarm = Alarms()[static_cast<std::size_t>(c.nExpectedLine)];
        EXPECT_EQ(Combo()->currentIndex(), alarm.Frequency);
        EXPECT_EQ(Edit(kHour)->text(), QString::number(alarm.Hour));
        EXPECT_EQ(Edit(kMinute)->text(), QString::number(alarm.Minute));
        EXPECT_EQ(Edit(kYear)->text(), QString::number(alarm.Year));
        EXPECT_EQ(Edit(kReminder)->text(), QString::fromStdString(alarm.Reminder));
    }
}

TEST_F(AlarmDlgTest, ListShowsEveryAlarmWithItsMarkerColumn)
{
    SetAlarm(0, 1, Settings(kFreqDaily, 7, 5, 1, 1, 1900, "Tea"));
    // A date long past, set without the dialog: the list shows an enabled alarm with its time
    // whether or not it can still ring.
    SetAlarm(1, 1, Settings(kFreqOneTime, 18, 0, 12, 24, 1999));
    SetAlarm(2, 0, Settings(kFreqDaily, 6, 0, 1, 1, 1900, "Gym"));
    Open();
    Closer closer {this};
    EXPECT_EQ(Line(0), QStringLiteral("E | Tea - Daily 07:05"));
    EXPECT_EQ(Line(1), QStringLiteral("E | 18:00 12/24/1999"));
    EXPECT_EQ(Line(2), QStringLiteral("  | Gym"));
    EXPECT_EQ(Line(31), QStringLiteral("  | "));
    // The list's font is fixed-pitch, so "E | " and "  | " form one column.
    const QFont font = List()->font();
    EXPECT_TRUE(QFontInfo(font).fixedPitch());
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("E | ")), metrics.horizontalAdvance(QStringLiteral("  | ")));
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("E")), metrics.horizontalAdvance(QStringLiteral(" ")));
}

TEST_F(AlarmDlgTest, OnlyOneTimeEnablesTheDateFields)
{
    Open();
    Closer closer {this};
    // The order goes from One-Time to repeating and back twice, so the fields are seen to be
    // enabled again as well as disabled.
    for (const int nCode : {1, 0, 2, 9, 0, 5}) {
        SCOPED_TRACE(nCode);
        ChooseFrequency(nCode);
        for (const char* pszName : {kMonth, kDay, kYear})
            EXPECT_EQ(Edit(pszName)->isEnabled(), nCode == kFreqOneTime);
        for (const char* pszSpin : {"hourSpin", "minuteSpin", "monthSpin", "daySpin", "yearSpin"})
            EXPECT_TRUE(Dlg().Control<UpDownControl>(pszSpin)->isEnabled());
        EXPECT_TRUE(Edit(kHour)->isEnabled());
    }
    EXPECT_EQ(Combo()->itemText(0), QStringLiteral("One-Time"));
    EXPECT_EQ(Combo()->itemText(2), QStringLiteral("Weekday's"));
    EXPECT_EQ(Combo()->itemText(9), QStringLiteral("Saturday's"));
}

TEST_F(AlarmDlgTest, InvalidTimeOrOneTimeDateIsRefusedWithAWarning)
{
    const TypedAlarm cases[] = {
        {"hour 24", kFreqOneTime, "24", "0", "12", "20", "2026", kEnable},
        {"minute 60", kFreqOneTime, "7", "60", "12", "20", "2026", kDisable},
        {"31 February", kFreqOneTime, "7", "0", "2", "31", "2000", kEnable},
        {"29 February 1900", kFreqOneTime, "7", "0", "2", "29", "1900", kEnable},
        {"year 10000", kFreqOneTime, "7", "0", "1", "1", "10000", kEnable},
        {"month 0", kFreqOneTime, "7", "0", "0", "1", "2027", kEnable},
        {"negative hour", kFreqOneTime, "-1", "0", "1", "1", "2027", kEnable},
        {"hour 24 of a daily alarm", kFreqDaily, "24", "0", "1", "1", "1900", kEnable},
        {"minute 99 of a weekday alarm", kFreqWeekdays, "7", "99", "2", "31", "2000", kDisable},
    };
    // The line starts with a valid alarm, so a refused input that was applied even partly would
    // show in the list or in the final comparison. Two kinds of case are worth noting. "Disable"
    // checks the input as "Enable" does. For repeating alarms it is the time that is refused: 31
    // February alone would be accepted for them.
    SetAlarm(6, 1, Settings(kFreqDaily, 6, 45, 1, 1, 1900, "Run"));
    const CAlarm before = Alarms()[6];
    Open();
    Closer closer {this};
    SelectLine(6);
    for (const TypedAlarm& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Emptied for each case, because the comparison below wants exactly one warning, not one
        // added to those of the cases before.
        m_warnings.clear();
        TypeAndClick(c);
        EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Invalid Time Input")});
        EXPECT_EQ(Line(6), QStringLiteral("E | Run - Daily 06:45"));
    }
    // Nothing was applied, so "OK" stores the alarm as it was.
    Click(kSave);
    ExpectSameEntry(Alarms()[6], before, 6);
}

TEST_F(AlarmDlgTest, EnablingAOneTimeAlarmWhoseMinuteIsOverIsRefused)
{
    // The snapshot of the last tick says 10:00:00; the clock itself has moved
    // on to 10:05:30, and it is the clock that counts.
    FakeClock::Set(2026, 12, 16, 10, 5, 30);
    // pszLine nullptr: refused with the warning, nothing changes.
    const TypedAlarm cases[] = {
        {"a new row: 1 January 1900", kFreqOneTime, "7", "31", "1", "1", "1900", kEnable, nullptr},
        {"yesterday, later in the day", kFreqOneTime, "23", "0", "12", "15", "2026", kEnable, nullptr},
        {"a minute ago by the clock", kFreqOneTime, "10", "4", "12", "16", "2026", kEnable, nullptr},
        {"after the snapshot, before the clock", kFreqOneTime, "10", "2", "12", "16", "2026", kEnable, nullptr},
        {"the current minute", kFreqOneTime, "10", "5", "12", "16", "2026", kEnable, "E | Changed - 10:05 12/16/2026"},
        {"the next minute", kFreqOneTime, "10", "6", "12", "16", "2026", kEnable, "E | Changed - 10:06 12/16/2026"},
        {"switched off, however old", kFreqOneTime, "7", "31", "1", "1", "1900", kDisable, "  | Changed"},
        {"a daily alarm keeps 1900", kFreqDaily, "7", "31", "1", "1", "1900", kEnable, "E | Changed - Daily 07:31"},
    };
    // At 10:05:30 the comparison goes by whole minutes: 10:05 is still accepted although its first
    // second is past, and 10:04 is refused. 10:02 is the telling case, later than the snapshot's
    // 10:00 but earlier than the clock. A disabled alarm and a daily one are not held to the date
    // at all.
    SetAlarm(6, 1, Settings(kFreqDaily, 6, 45, 1, 1, 1900, "Run"));
    Open();
    Closer closer {this};
    SelectLine(6);
    for (const TypedAlarm& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_warnings.clear();
        // Read anew for each case, since an accepted case changes the line and the next one starts
        // from there.
        const QString before = Line(6);
        TypeAndClick(c);
        if (c.pszLine) {
            EXPECT_TRUE(m_warnings.isEmpty());
            EXPECT_EQ(Line(6), QString::fromLatin1(c.pszLine));
        } else {
            EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Invalid Time Input")});
            EXPECT_EQ(Line(6), before);
        }
    }
}

// After "Current Time" the minute may turn before Enable: the alarm is then
// for a minute that is over, and refused like any other.
TEST_F(AlarmDlgTest, CurrentTimeThenEnableAfterTheMinuteHasTurnedIsRefused)
{
    Open();
    Closer closer {this};
    SelectLine(3);
    ChooseFrequency(kFreqOneTime);
    // The button fills in 10:07. One second later the clock reads 10:08, so the minute in the
    // fields is over, though the user has only just taken it from the clock.
    FakeClock::Set(2026, 12, 16, 10, 7, 59);
    Click(kCurrentTime);
    FakeClock::Set(2026, 12, 16, 10, 8, 0);
    Click(kEnable);
    EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Invalid Time Input")});
    EXPECT_EQ(Line(3), QStringLiteral("  | "));
}

TEST_F(AlarmDlgTest, RepeatingAlarmWithAnImpossibleDateIsStoredFor1900)
{
    struct Case
    {
        const char* pszName;
        int nFrequency;
        const char* month;
        const char* day;
        const char* year;
        QString expectedLine;
        std::array<int, 3> expectedDate; // year, month, day stored
    };
    // The date has no say in when a repeating alarm rings, so a wrong one is replaced by 1 January
    // 1900 instead of being refused. Empty fields count as 0, and month 0 is no date either, which
    // gives the same result. 28 February 2000 exists and is kept, although the list line does not
    // show it.
    const Case cases[] = {
        {"daily on 31 February", kFreqDaily, "2", "31", "2000", QStringLiteral("E | Daily 07:00"), {1900, 1, 1}},
        {"weekdays in month 13", kFreqWeekdays, "13", "1", "2026", QStringLiteral("E | Weekday's 07:00"), {1900, 1, 1}},
        {"daily in year 10000", kFreqDaily, "1", "1", "10000", QStringLiteral("E | Daily 07:00"), {1900, 1, 1}},
        {"a real date is kept", kFreqDaily, "2", "28", "2000", QStringLiteral("E | Daily 07:00"), {2000, 2, 28}},
        {"Friday's, no date typed", 8, "", "", "", QStringLiteral("E | Friday's 07:00"), {1900, 1, 1}},
    };
    Open();
    Closer closer {this};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.pszName);
        // Each case gets a line of its own, 1 to 5, so that one click on "OK" stores them together
        // and the second loop can check them by the same index.
        const int nLine = static_cast<int>(i) + 1;
        SelectLine(nLine);
        TypeAlarm(c.nFrequency, QStringLiteral("7"), QStringLiteral("0"), QString::fromLatin1(c.month),
                  QString::fromLatin1(c.day), QString::fromLatin1(c.year));
        Click(kEnable);
        EXPECT_TRUE(m_warnings.isEmpty());
        EXPECT_EQ(Line(nLine), c.expectedLine);
    }
    Click(kSave);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].pszName);
        const CAlarm& alarm = Alarms()[i + 1];
        EXPECT_EQ(alarm.Enabled, 1);
        EXPECT_EQ(alarm.Frequency, cases[i].nFrequency);
        EXPECT_EQ((std::array<int, 5> {alarm.Year, alarm.Month, alarm.Day, alarm.Hour, alarm.Minute}),
                  (std::array<int, 5> {cases[i].expectedDate[0], cases[i].expectedDate[1], cases[i].expectedDate[2], 7, 0}));
    }
}

TEST_F(AlarmDlgTest, FieldsTakeTheirLeadingIntegerIn16Bits)
{
    struct Case
    {
        const char* pszName;
        const char* hour;
        const char* minute;
        const char* year;
        QString expectedLine; // or empty when the input is refused
    };
    // The number is reduced modulo 65536 before it is checked: 67563 - 65536 = 2027, and -65535 +
    // 65536 = 1. The 40 digits also leave exactly 2770, which shows that the value wraps over all
    // its digits and is not clamped at some integer limit on the way.
    const Case cases[] = {
        {"text after the digits", "7 am", "05min", "2027", QStringLiteral("E | 07:05 12/20/2027")},
        {"blanks and a plus sign", "  +8", "\t9", "2027", QStringLiteral("E | 08:09 12/20/2027")},
        {"no number counts as 0", "noon", "", "2027", QStringLiteral("E | 00:00 12/20/2027")},
        {"40 digits wrap safely", "9", "0", "1234567890123456789012345678901234567890", QStringLiteral("E | 09:00 12/20/2770")},
        {"99999 wraps to no year", "9", "0", "99999", QString()},
        {"65536 + 2027 wraps to 2027", "9", "0", "67563", QStringLiteral("E | 09:00 12/20/2027")},
        {"-65535 wraps to 1", "-65535", "0", "2027", QStringLiteral("E | 01:00 12/20/2027")},
    };
    Open();
    Closer closer {this};
    SelectLine(3);
    // The cases reuse one line, and an accepted one overwrites the last. The date is 20 December,
    // so 2027 and 2770 lie ahead of the fake clock and are not refused as over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_warnings.clear();
        TypeAlarm(kFreqOneTime, QString::fromLatin1(c.hour), QString::fromLatin1(c.minute), QStringLiteral("12"),
                  QStringLiteral("20"), QString::fromLatin1(c.year));
        Click(kEnable);
        if (c.expectedLine.isEmpty()) {
            // 99999 modulo 65536 is 34463: beyond the calendar's last year.
            EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Invalid Time Input")});
        } else {
            EXPECT_TRUE(m_warnings.isEmpty());
            EXPECT_EQ(Line(3), c.expectedLine);
        }
    }
}

TEST_F(AlarmDlgTest, ReminderKeepsItsFirst32CharactersInAnyScript)
{
    const QString cases[] = {
        QStringLiteral("Take the cake out of the oven and let it cool"),
        QString::fromUtf8("今日は良い天気ですね。明日も晴れるといいですね。午後三時にお茶を飲みましょう。忘れないで"),
        QString::fromUtf8("Café crème à côté de l'église, très bon, déjà vu"),
        QString::fromUtf8("Ünïcödé ñ 日本語 mixed — text with 40+ chars"),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The limit is counted in QString's characters, not in UTF-8 bytes: the first 32 of the
        // Japanese text take 96 bytes. Typing 40 gives the dialog eight to drop, and the ASSERT
        // makes sure that a sample is long enough for that.
        const QString typed = cases[i].left(40);
        ASSERT_EQ(typed.size(), 40);
        const QString kept = typed.left(32);
        SCOPED_TRACE(kept.toStdString());
        const int nLine = static_cast<int>(i) + 8;
        {
            // The block ends the Closer's life, and with it the use of this dialog, before another
            // one is opened further down.
            Open();
            Closer closer {this};
            SelectLine(nLine);
            TypeAlarm(kFreqOneTime, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("20"),
                      QStringLiteral("2026"), typed);
            // The field itself still holds the 40 characters; the cut to 32 happens when the
            // button applies them.
            EXPECT_EQ(Edit(kReminder)->text(), typed);
            Click(kEnable);
            EXPECT_EQ(Line(nLine), QStringLiteral("E | ") + kept + QStringLiteral(" - 10:05 12/20/2026"));
            Click(kSave);
        }
        EXPECT_EQ(QString::fromStdString(Alarms()[static_cast<std::size_t>(nLine)].Reminder), kept);
        EXPECT_EQ(ParseIni(ReadSettingsFile())[SectionName(nLine)][QStringLiteral("Rem")], kept);
        // Shown back unchanged when the dialog opens again.
        Open();
        Closer closer {this};
        SelectLine(nLine);
        EXPECT_EQ(Edit(kReminder)->text(), kept);
    }
}

TEST_F(AlarmDlgTest, DisableDropsTheMarkerAndTheTime)
{
    SetAlarm(4, 1, Settings(kFreqDaily, 7, 5, 1, 1, 1900, "Tea"));
    SetAlarm(5, 1, Settings(kFreqOneTime, 18, 0, 12, 24, 2026));
    Open();
    Closer closer {this};
    SelectLine(4);
    Click(kDisable);
    EXPECT_EQ(Line(4), QStringLiteral("  | Tea"));
    // Nothing is typed in between: the fields still hold 07:05 after "Disable", so "Enable" brings
    // back the full line.
    Click(kEnable);
    EXPECT_EQ(Line(4), QStringLiteral("E | Tea - Daily 07:05"));
    SelectLine(5);
    Click(kDisable);
    EXPECT_EQ(Line(5), QStringLiteral("  | "));
    EXPECT_TRUE(m_warnings.isEmpty());
    // Going back to a line shows its working state, not the stored one.
    SelectLine(4);
    SelectLine(5);
    EXPECT_EQ(Line(5), QStringLiteral("  | "));
    Click(kSave);
    EXPECT_TRUE(Alarms()[4].Enabled);
    EXPECT_FALSE(Alarms()[5].Enabled);
}

TEST_F(AlarmDlgTest, CancelEscapeAndCloseChangeNothing)
{
    // Deliberately short of what "OK" writes, with a single section and not even its nine keys, so
    // any saving would change the text and be noticed.
    const QByteArray stored = "[ALARM01]\nEnabled=1\nFreq=1\nHour=6\nMinute=30\nRem=Wake\n";
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"CANCEL", [this] { Click("cancel"); }},
        {"Escape", [this] { QTest::keyClick(Edit(kHour), Qt::Key_Escape); }},
        {"close box", [this] { Dlg().close(); }},
    };
    SetAlarm(1, 1, Settings(kFreqDaily, 6, 30, 1, 1, 1900, "Wake"));
    SetAlarm(2, 1, Settings(kFreqOneTime, 12, 0, 12, 24, 2026, "Lunch", "/home/me/bell.wav"));
    const std::array<CAlarm, 32> before = CopyOfAlarms();
    for (const auto& [pszWay, close] : ways) {
        SCOPED_TRACE(pszWay);
        WriteSettingsFile(stored);
        Open();
        Closer closer {this};
        SelectLine(1);
        TypeAlarm(kFreqOneTime, QStringLiteral("8"), QStringLiteral("15"), QStringLiteral("1"), QStringLiteral("2"),
                  QStringLiteral("2027"), QStringLiteral("Changed"));
        Click(kEnable);
        SelectLine(2);
        Click(kDisable);
        // Makes sure there is a change in the dialog to be thrown away; otherwise the checks after
        // closing would prove nothing.
        ASSERT_EQ(Line(1), QStringLiteral("E | Changed - 08:15 01/02/2027"));
        close();
        EXPECT_FALSE(Dlg().isVisible());
        EXPECT_EQ(Dlg().result(), QDialog::Rejected);
        for (std::size_t i = 0; i < Alarms().size(); ++i)
            ExpectSameEntry(Alarms()[i], before[i], static_cast<int>(i));
        EXPECT_EQ(ReadSettingsFile().toUtf8(), stored);
    }
}

TEST_F(AlarmDlgTest, EnterDoesNothing)
{
    SetAlarm(0, 1, Settings(kFreqDaily, 6, 30, 1, 1, 1900, "Wake"));
    const std::array<CAlarm, 32> before = CopyOfAlarms();
    Open();
    Closer closer {this};
    SelectLine(0);
    Type(kHour, QStringLiteral("9"));
    // The element type is spelled out because the four pointers have different classes and no
    // common type would be deduced.
    for (QWidget* pTarget : std::initializer_list<QWidget*> {Edit(kHour), Edit(kReminder), List(), Combo()}) {
        pTarget->setFocus();
        QTest::keyClick(pTarget, Qt::Key_Return);
        QTest::keyClick(pTarget, Qt::Key_Enter);
        EXPECT_TRUE(Dlg().isVisible());
    }
    EXPECT_EQ(Line(0), QStringLiteral("E | Wake - Daily 06:30"));
    EXPECT_EQ(Edit(kHour)->text(), QStringLiteral("9"));
    EXPECT_TRUE(m_warnings.isEmpty());
    for (std::size_t i = 0; i < Alarms().size(); ++i)
        ExpectSameEntry(Alarms()[i], before[i], static_cast<int>(i));
    // No settings file was written by this test, so its absence shows that Enter did not save.
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));
    // The hidden default button stays hidden.
    EXPECT_FALSE(Button("ok")->isVisible());
}

TEST_F(AlarmDlgTest, SpinControlsWrapAroundAtBothEnds)
{
    struct Case
    {
        const char* pszSpin;
        const char* pszEdit;
        int nLower;
        int nUpper;
    };
    const Case cases[] = {
        {"hourSpin", kHour, 0, 23},
        {"minuteSpin", kMinute, 0, 59},
        {"monthSpin", kMonth, 1, 12},
        {"daySpin", kDay, 1, 31},
        {"yearSpin", kYear, 0, 9999},
    };
    Open();
    Closer closer {this};
    // One-Time enables the date fields, which the loop needs for typing and for the arrow keys.
    ChooseFrequency(kFreqOneTime);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszSpin);
        auto* pSpin = Dlg().Control<UpDownControl>(c.pszSpin);
        ASSERT_NE(pSpin, nullptr);
        QLineEdit* pEdit = Edit(c.pszEdit);
        EXPECT_EQ(pSpin->Buddy(), pEdit);
        // The control sits at the field's right end, beside its digits.
        EXPECT_EQ(pSpin->geometry().left(), pEdit->geometry().right() + 1);
        EXPECT_EQ(pSpin->geometry().top(), pEdit->geometry().top());
        // One point just below the top edge and one just above the bottom edge, so they fall on
        // the upper and the lower arrow whatever the height of the control.
        const QPoint up(pSpin->width() / 2, 1);
        const QPoint down(pSpin->width() / 2, pSpin->height() - 2);
        const QString lower = QString::number(c.nLower);
        const QString upper = QString::number(c.nUpper);

        // For the hour the clicks give 23, up to 0, down to 23, down to 22. The last step shows
        // that wrapping happens at the ends alone. The year runs to 9999, where a thousands
        // separator would show.
        Type(c.pszEdit, upper);
        QTest::mouseClick(pSpin, Qt::LeftButton, {}, up);
        EXPECT_EQ(pEdit->text(), lower);
        QTest::mouseClick(pSpin, Qt::LeftButton, {}, down);
        EXPECT_EQ(pEdit->text(), upper); // plain digits, no separators
        QTest::mouseClick(pSpin, Qt::LeftButton, {}, down);
        EXPECT_EQ(pEdit->text(), QString::number(c.nUpper - 1));

        // The arrow keys in the field step the same way.
        Type(c.pszEdit, lower);
        QTest::keyClick(pEdit, Qt::Key_Down);
        EXPECT_EQ(pEdit->text(), upper);
        QTest::keyClick(pEdit, Qt::Key_Up);
        EXPECT_EQ(pEdit->text(), lower);
        QTest::keyClick(pEdit, Qt::Key_Up);
        EXPECT_EQ(pEdit->text(), QString::number(c.nLower + 1));
    }
    // The date spins keep working while their fields are disabled.
    ChooseFrequency(kFreqDaily);
    // The field is disabled now, so the text is set directly. The click near the top edge is a
    // step up, from 31 round to 1.
    Edit(kDay)->setText(QStringLiteral("31"));
    QTest::mouseClick(Dlg().Control<UpDownControl>("daySpin"), Qt::LeftButton, {}, QPoint(2, 1));
    EXPECT_EQ(Edit(kDay)->text(), QStringLiteral("1"));
}

TEST_F(AlarmDlgTest, OkStoresAll32AlarmSections)
{
    SetAlarm(0, 1, Settings(kFreqDaily, 7, 5, 1, 1, 1900, "Tea"));
    SetAlarm(7, 1, Settings(9, 9, 30, 3, 4, 2025, "土曜日のお茶", "/home/me/bell.wav"));
    SetAlarm(31, 0, Settings(kFreqOneTime, 23, 59, 12, 31, 2030, "Last one"));
    // Not opened with Open(): exec() shows the dialog itself and blocks until it is closed, so the
    // steps have to be queued before that call.
    m_pDlg = NewAlarmDlg();
    // The real modal run, driven from inside its loop.
    QTimer::singleShot(0, m_pDlg.get(), [this] {
        // Here the Closer also keeps the test from hanging: if the click on "OK" did not close the
        // dialog, it is cancelled when the steps end and exec() returns, with a result that fails
        // the check.
        Closer closer {this};
        SelectLine(12);
        TypeAlarm(kFreqOneTime, QStringLiteral("23"), QStringLiteral("59"), QStringLiteral("12"), QStringLiteral("31"),
                  QStringLiteral("2026"), QStringLiteral("New Year"));
        Click(kEnable);
        SelectLine(7);
        Click(kDisable); // applying empties the sound file
        Click(kSave);
    });
    EXPECT_EQ(m_pDlg->exec(), QDialog::Accepted);
    EXPECT_FALSE(m_pDlg->isVisible());

    std::map<int, std::pair<int, AlarmSettings>> expected = {
        {0, {1, Settings(kFreqDaily, 7, 5, 1, 1, 1900, "Tea")}},
        {7, {0, Settings(9, 9, 30, 3, 4, 2025, "土曜日のお茶")}},
        {12, {1, Settings(kFreqOneTime, 23, 59, 12, 31, 2026, "New Year")}},
        {31, {0, Settings(kFreqOneTime, 23, 59, 12, 31, 2030, "Last one")}},
    };
    const IniMap ini = ParseIni(ReadSettingsFile());
    EXPECT_EQ(ini.size(), 32);
    for (int i = 0; i < 32; ++i) {
        SCOPED_TRACE(i);
        const auto it = expected.find(i);
        // A line missing from the map gets a temporary pair, which lives as long as the two names
        // bound to it.
        const auto& [bEnabled, settings] = it != expected.end() ? it->second : std::pair {0, AlarmSettings {}};
        EXPECT_EQ(ini.value(SectionName(i)), Section(bEnabled, settings));
        CAlarm expectedEntry;
        expectedEntry.SetSettings(settings);
        expectedEntry.Enabled = bEnabled;
        ExpectSameEntry(Alarms()[static_cast<std::size_t>(i)], expectedEntry, i);
    }
}

TEST_F(AlarmDlgTest, OneTimeAlarmThatFiresWhileTheDialogIsOpenStaysOff)
{
    SetAlarm(2, 1, Settings(kFreqOneTime, 10, 5, 12, 16, 2026, "Meeting"));
    Open();
    Closer closer {this};
    ASSERT_EQ(List()->currentRow(), 2);
    // The user edits another alarm meanwhile.
    SelectLine(6);
    TypeAlarm(kFreqDaily, QStringLiteral("18"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("1"),
              QStringLiteral("1900"), QStringLiteral("Dinner"));
    Click(kEnable);

    // The main window's tick at 10:05 fires the meeting alarm.
    FakeClock::Set(2026, 12, 16, 10, 5, 0);
    EXPECT_EQ(Check(2), true);
    EXPECT_FALSE(Alarms()[2].Enabled);
    ASSERT_EQ(m_firer.fired.size(), 1u);

    Click(kSave);
    EXPECT_FALSE(Alarms()[2].Enabled);
    EXPECT_TRUE(Alarms()[6].Enabled);
    EXPECT_EQ(Alarms()[6].Reminder, "Dinner");
    const IniMap ini = ParseIni(ReadSettingsFile());
    EXPECT_EQ(ini[SectionName(2)][QStringLiteral("Enabled")], QStringLiteral("0"));
    EXPECT_EQ(ini[SectionName(6)][QStringLiteral("Enabled")], QStringLiteral("1"));

    // The following checks do not ring it again.
    for (const int nSecond : {1, 30}) {
        FakeClock::Set(2026, 12, 16, 10, 5, nSecond);
        EXPECT_EQ(Check(2), false);
    }
    // The minute after the alarm is checked too, so neither a repeat within the minute nor a late
    // one goes unnoticed.
    FakeClock::Set(2026, 12, 16, 10, 6, 0);
    EXPECT_EQ(Check(2), false);
    EXPECT_EQ(m_firer.fired.size(), 1u);
}

TEST_F(AlarmDlgTest, CurrentTimeReadsTheClockAndAOneTimeAlarmForItRingsAtOnce)
{
    Open();
    Closer closer {this};
    SelectLine(9);
    ChooseFrequency(kFreqOneTime);
    Type(kReminder, QStringLiteral("Now"));
    // The clock has moved on since the last tick's snapshot (10:00:00).
    FakeClock::Set(2027, 3, 4, 10, 7, 42);
    Click(kCurrentTime);
    // The fields take the values without leading zeros, minute 7 as "7"; the list line pads them
    // to "10:07". The 42 seconds have no field and are lost, which is why enabling within the same
    // minute has to be accepted.
    EXPECT_EQ((QStringList {Edit(kHour)->text(), Edit(kMinute)->text(), Edit(kMonth)->text(), Edit(kDay)->text(),
                            Edit(kYear)->text()}),
              (QStringList {QStringLiteral("10"), QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("4"),
                            QStringLiteral("2027")}));
    EXPECT_EQ(Edit(kReminder)->text(), QStringLiteral("Now"));
    EXPECT_EQ(Line(9), QStringLiteral("  | ")); // nothing applied yet
    Click(kEnable);
    EXPECT_EQ(Line(9), QStringLiteral("E | Now - 10:07 03/04/2027"));
    Click(kSave);

    EXPECT_EQ(Check(9), true);
    EXPECT_FALSE(Alarms()[9].Enabled);
    // The first check switched the alarm off, so the same second does not ring it twice.
    EXPECT_EQ(Check(9), false);
}

// Whether each text of the dialog fits its control in the dialog font.
void ExpectTextsFit(const DialogBase& dlg)
{
    for (QWidget* pWidget : dlg.findChildren<QWidget*>()) {
        if (pWidget->isHidden())
            continue;
        const QFontMetrics metrics(pWidget->font());
        if (auto* pLabel = qobject_cast<QLabel*>(pWidget); pLabel && !pLabel->text().isEmpty()) {
            // The ink must fit; the blank after a last narrow glyph may be cut.
            const QRect ink = metrics.boundingRect(pLabel->text());
            // For centred text the right edge of the ink is half the sum of both widths: ink of 80
            // in a label of 100 ends at 90 and fits, ink of 120 would end at 110 and fails. Other
            // labels are measured from their left edge.
            const int nRight = pLabel->alignment() & Qt::AlignHCenter ? (pLabel->width() + ink.width()) / 2 : ink.right() + 1;
            EXPECT_LE(nRight, pLabel->width()) << pLabel->text().toStdString();
            EXPECT_LE(metrics.height(), pLabel->height()) << pLabel->text().toStdString();
        } else if (auto* pButton = qobject_cast<QAbstractButton*>(pWidget); pButton && !pButton->text().isEmpty()) {
            // Buttons are allowed two pixels less height than their size hint asks for, but in
            // width the text must leave six pixels free.
            EXPECT_LE(pButton->sizeHint().height(), pButton->height() + 2) << pButton->text().toStdString();
            EXPECT_LE(metrics.horizontalAdvance(pButton->text()) + 6, pButton->width()) << pButton->text().toStdString();
        }
    }
}

TEST_F(AlarmDlgTest, LooksRight)
{
    SetAlarm(0, 1, Settings(kFreqDaily, 7, 5, 1, 1, 1900, "Tea"));
    SetAlarm(1, 1, Settings(kFreqOneTime, 18, 0, 12, 24, 2026, "Christmas dinner"));
    SetAlarm(2, 0, Settings(kFreqDaily, 6, 0, 1, 1, 1900, "Gym"));
    SetAlarm(3, 1, Settings(kFreqWeekdays, 12, 30, 1, 1, 1900, "Lunch break"));
    SetAlarm(4, 1, Settings(7, 19, 45, 1, 1, 1900, "Choir practice"));
    Open();
    Closer closer {this};
    // 249 x 208 dialog units in the fixed-pitch dialog font (189 and the sound row).
    EXPECT_EQ(Dlg().size(), Dlg().MapDialogRect(0, 0, 249, 208).size());
    EXPECT_EQ(Dlg().windowTitle(), QStringLiteral("Alarm"));
    SelectLine(1);
    const QImage image = Dlg().grab().toImage();

    // The title frame: red outline over the hidden placeholder, bold title.
    const QRect frame = Dlg().Control<QWidget>("titleFrame")->geometry();
    EXPECT_EQ(image.pixelColor(frame.left() + 1, frame.center().y()), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(frame.center().x(), frame.bottom() - 1), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(frame.left() - 2, frame.center().y()), QColor(0, 0, 0));
    EXPECT_TRUE(QFontInfo(Dlg().Control<QLabel>("title")->font()).bold());
    EXPECT_FALSE(QFontInfo(Combo()->font()).bold());

    ExpectTextsFit(Dlg());
    // List lines are drawn dark on the light field (an unselected line).
    const QRect line = List()->visualItemRect(List()->item(0)).translated(List()->viewport()->mapTo(&Dlg(), QPoint()));
    const QColor lineField = image.pixelColor(line.right() - 2, line.center().y());
    int nDarkPixels = 0;
    for (int x = line.left(); x < line.right(); ++x) {
        // Counts pixels with a grey value under 96 while the field must be above 160, so smoothed
        // edges in between count as neither and the text has to stand out clearly.
        for (int y = line.top(); y <= line.bottom(); ++y)
            nDarkPixels += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    }
    EXPECT_GT(qGray(lineField.rgb()), 160);
    EXPECT_GT(nDarkPixels, 50);
    // The combo box shows its longest name whole; the year field its 4 digits.
    QStyleOptionComboBox option;
    // Takes over the box's size, font and state, from which the style works out how much room is
    // left for the text beside the arrow.
    option.initFrom(Combo());
    const QRect field = Combo()->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, Combo());
    EXPECT_LE(QFontMetrics(Combo()->font()).horizontalAdvance(QStringLiteral("Wednesday's")), field.width());
    EXPECT_LE(QFontMetrics(Edit(kYear)->font()).horizontalAdvance(QStringLiteral("9999")) + 6, Edit(kYear)->width());
}

} // namespace
