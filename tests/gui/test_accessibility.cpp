// test_accessibility.cpp - what a screen reader is told: the face's name and
// description, a name for every control that takes the focus, spin arrows and
// the About link that can be pressed, spin fields and the frequency box that
// tell their new values, the alarm list in words, the notification windows and
// the About box read as they appear, and a focus ring that can be seen.
#include "alarmclock.h"

#include "alarm/alarmdlg.h"
#include "alarm/chimedlg.h"
#include "alarm/timerdlg.h"
#include "menu/menudlg.h"
#include "menu/orderdlg.h"
#include "platform/announcer.h"
#include "platform/clientarea.h"
#include "platform/desktopservices.h"
#include "ui/aboutdlg.h"
#include "ui/optiondlg.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <initializer_list>

namespace {

using namespace alarmtest;

QAccessibleInterface* Accessible(QObject* pObject) { return QAccessible::queryAccessibleInterface(pObject); }

QString NameOf(QObject* pObject) { return Accessible(pObject)->text(QAccessible::Name); }

// A dialog's field as a screen reader finds it: a spin button with its name,
// its value (also as its text) and its range.
struct SpinButtonField
{
    const char* pszControl;
    const char* pszName;
    int nValue, nLower, nUpper;
};
void ExpectSpinButtons(DialogBase& dlg, std::initializer_list<SpinButtonField> fields)
{
    for (const SpinButtonField& field : fields) {
        SCOPED_TRACE(field.pszName);
        QAccessibleInterface* pField = Accessible(dlg.Control<QWidget>(field.pszControl));
        EXPECT_EQ(pField->role(), QAccessible::SpinBox);
        EXPECT_EQ(pField->text(QAccessible::Name), QString::fromLatin1(field.pszName));
        ASSERT_NE(pField->valueInterface(), nullptr);
        EXPECT_EQ(pField->valueInterface()->currentValue().toInt(), field.nValue);
        EXPECT_EQ(pField->valueInterface()->minimumValue().toInt(), field.nLower);
        EXPECT_EQ(pField->valueInterface()->maximumValue().toInt(), field.nUpper);
        ASSERT_NE(pField->textInterface(), nullptr);
        EXPECT_EQ(pField->textInterface()->text(0, pField->textInterface()->characterCount()),
                  QString::number(field.nValue));
    }
}

// Relative luminance and contrast ratio (WCAG 2.1).
double Luminance(QRgb rgb)
{
    auto channel = [](int c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}
double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

using AccessibilityTest = AlarmClockTest;

TEST_F(AccessibilityTest, TheFaceIsALabelNamedWithTheTimeAndDescribedWithPizzaAndNextAlarm)
{
    m_clock.SetTime(2026, 12, 16, 15, 4, 20);
    CClockDlg& dlg = OpenAlarmClock();
    QAccessibleInterface* pFace = Accessible(dlg.Client());
    ASSERT_NE(pFace, nullptr);
    // A screen reader speaks a label's name on focus and on "where am I", never
    // its description: the name says it all.
    EXPECT_EQ(pFace->role(), QAccessible::StaticText);
    EXPECT_EQ(pFace->text(QAccessible::Name), QStringLiteral("15:04. Dominant Deluxe, $19.25. No alarm"));
    EXPECT_EQ(pFace->text(QAccessible::Description), QStringLiteral("Dominant Deluxe, $19.25. No alarm"));
    EXPECT_EQ(NameOf(dlg.Indicator().Icon(RingKind::Alarm)), QStringLiteral("No alarm"));

    SetAlarm(4, Daily(7, 30, "Tea")); // the face follows at once
    EXPECT_EQ(pFace->text(QAccessible::Name), QStringLiteral("15:04. Dominant Deluxe, $19.25. Next alarm: Tea, Daily 07:30"));
    EXPECT_EQ(pFace->text(QAccessible::Description), QStringLiteral("Dominant Deluxe, $19.25. Next alarm: Tea, Daily 07:30"));
    // The icon carries the lines drawn under it: tomorrow at 07:30.
    EXPECT_EQ(NameOf(dlg.Indicator().Icon(RingKind::Alarm)), QStringLiteral("Alarm set: 07:30 12/17"));
    EXPECT_EQ(NameOf(dlg.Indicator().Icon(RingKind::Chime)), QStringLiteral("Chimes off"));

    // The name follows the minutes, not the seconds.
    Tick(); // 15:04:20.100: no new second yet
    m_clock.SetTime(2026, 12, 16, 15, 4, 59);
    Tick();
    EXPECT_TRUE(pFace->text(QAccessible::Name).startsWith(QStringLiteral("15:04. ")));
    m_clock.SetTime(2026, 12, 16, 15, 5, 0);
    Tick();
    EXPECT_TRUE(pFace->text(QAccessible::Name).startsWith(QStringLiteral("15:05. ")));
}

// Every control that takes the keyboard focus, in every dialog, has a name.
QStringList UnnamedControls(DialogBase& dlg)
{
    QStringList unnamed;
    RunModal(dlg, [&] {
        for (QWidget* pWidget : dlg.findChildren<QWidget*>()) {
            if (pWidget->focusPolicy() == Qt::NoFocus || !pWidget->isVisibleTo(&dlg))
                continue;
            if (NameOf(pWidget).trimmed().isEmpty())
                unnamed << QStringLiteral("%1 %2").arg(QString::fromLatin1(pWidget->metaObject()->className()),
                                                       pWidget->objectName());
        }
    });
    return unnamed;
}

TEST_F(AccessibilityTest, EveryFocusableControlOfEveryDialogHasAName)
{
    EXPECT_EQ(UnnamedControls(*NewAlarmDlg()), QStringList());
    EXPECT_EQ(UnnamedControls(*NewChimeDlg()), QStringList());
    EXPECT_EQ(UnnamedControls(*NewOptionDlg()), QStringList());
    EXPECT_EQ(UnnamedControls(*NewMenuDlg()), QStringList());
    EXPECT_EQ(UnnamedControls(*NewOrderDlg()), QStringList());
    CAboutDlg about;
    EXPECT_EQ(UnnamedControls(about), QStringList());
    CTimerDlg timer(600, "Tea", {}, {}, std::nullopt);
    EXPECT_EQ(UnnamedControls(timer), QStringList());
}

TEST_F(AccessibilityTest, TheAlarmDialogNamesItsFieldsAndItsSpinArrowsStepThem)
{
    const auto pDlg = NewAlarmDlg();
    CAlarmDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        const struct
        {
            const char* pszControl;
            const char* pszName;
        } fields[] = {{"alarmList", "Alarms"}, {"hour", "Hour"}, {"minute", "Minute"},      {"month", "Month"},
                      {"day", "Day"},          {"year", "Year"}, {"reminder", "Reminder:"}};
        for (const auto& field : fields)
            EXPECT_EQ(NameOf(dlg.Control<QWidget>(field.pszControl)), QString::fromLatin1(field.pszName))
                << field.pszControl;
        // On this desktop a combo box is named by its value; its list by what it chooses.
        EXPECT_EQ(NameOf(dlg.Control<QComboBox>("frequency")), QStringLiteral("One-Time"));
        EXPECT_EQ(NameOf(dlg.Control<QComboBox>("frequency")->view()), QStringLiteral("Frequency"));

        // The hour's spin control shows two buttons; pressing "Hour up" steps the hour.
        dlg.Control<QLineEdit>("hour")->setText(QStringLiteral("7"));
        QAccessibleInterface* pSpin = Accessible(dlg.Control<QWidget>("hourSpin"));
        ASSERT_EQ(pSpin->childCount(), 2);
        QAccessibleInterface* pUp = pSpin->child(0);
        EXPECT_EQ(pUp->role(), QAccessible::Button);
        EXPECT_EQ(pUp->text(QAccessible::Name), QStringLiteral("Hour up"));
        EXPECT_EQ(pSpin->child(1)->text(QAccessible::Name), QStringLiteral("Hour down"));
        pUp->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(dlg.Control<QLineEdit>("hour")->text(), QStringLiteral("8"));
    });
}

// The box's texts are its description, which a screen reader reads as it
// opens; the contact line is a link that Tab reaches and Space or a screen
// reader's "Press" follows.
TEST_F(AccessibilityTest, TheAboutBoxReadsItsTextsAndItsContactLineIsALinkTheKeyboardReaches)
{
    QStringList urls;
    SetOpenUrlHook([&urls](const QString& url) {
        urls << url;
        return true;
    });
    CAboutDlg dlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(Accessible(&dlg)->text(QAccessible::Description),
                  QStringLiteral("TONDORA. Version 1.02e. E-mail:support@example.com"));
        QAccessibleInterface* pLink = Accessible(dlg.Control<QWidget>("contactLine"));
        EXPECT_EQ(pLink->role(), QAccessible::Link);
        EXPECT_EQ(pLink->text(QAccessible::Name), QStringLiteral("E-mail:support@example.com"));
        pLink->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

        QApplication::setActiveWindow(&dlg);
        dlg.Control<QWidget>("ok")->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dlg.Control<QWidget>("contactLine"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    });
    SetOpenUrlHook(nullptr);
    EXPECT_EQ(urls, QStringList(2, QStringLiteral("mailto:support@example.com")));
}

// The hour, minute, month, day and year fields are spin buttons with their
// ranges, their position as value and their text; the keys step them, the
// page keys by ten, past an end to the other end.
TEST_F(AccessibilityTest, TheTimeFieldsAreSpinButtons)
{
    SetAlarm(0, OneTime(2026, 12, 24, 7, 30, "Tea"));
    const auto pDlg = NewAlarmDlg();
    CAlarmDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        ExpectSpinButtons(dlg, {{"hour", "Hour", 7, 0, 23},
                                {"minute", "Minute", 30, 0, 59},
                                {"month", "Month", 12, 1, 12},
                                {"day", "Day", 24, 1, 31},
                                {"year", "Year", 2026, 0, 9999}});

        auto* pHour = dlg.Control<QLineEdit>("hour");
        const struct
        {
            Qt::Key key;
            const char* pszAfter;
        } steps[] = {{Qt::Key_Up, "8"},   {Qt::Key_PageUp, "18"},  {Qt::Key_PageUp, "0"}, // past 23: the other end
                     {Qt::Key_Down, "23"}, {Qt::Key_PageDown, "13"}};
        for (const auto& step : steps) {
            QTest::keyClick(pHour, step.key);
            EXPECT_EQ(pHour->text(), QString::fromLatin1(step.pszAfter));
        }
        EXPECT_EQ(Accessible(pHour)->valueInterface()->currentValue().toInt(), 13);
        // A screen reader may set the value itself, within the range.
        Accessible(pHour)->valueInterface()->setCurrentValue(40);
        EXPECT_EQ(pHour->text(), QStringLiteral("23"));
    });
}

// The timer dialog's minutes and seconds are spin buttons with their ranges,
// as the alarm dialog's fields are.
TEST_F(AccessibilityTest, TheTimerFieldsAreNamedSpinButtons)
{
    CTimerDlg dlg(90, "Tea", {}, {}, std::nullopt);
    RunModal(dlg, [&] {
        ExpectSpinButtons(dlg, {{"minutes", "Minutes", 1, 0, 999}, {"seconds", "Seconds", 30, 0, 59}});
        QAccessibleInterface* pSpin = Accessible(dlg.Control<QWidget>("minutesSpin"));
        ASSERT_EQ(pSpin->childCount(), 2);
        EXPECT_EQ(pSpin->child(0)->text(QAccessible::Name), QStringLiteral("Minutes up"));
        EXPECT_EQ(NameOf(dlg.Control<QWidget>("reminder")), QStringLiteral("Reminder:"));
    });
}

// While a timer runs the face is labelled by its time left, told anew each
// second; the face's own name still changes only with the minute. Start and
// Stop say what they did, as a notification.
TEST_F(AccessibilityTest, ARunningTimerLabelsTheFaceWithItsTimeLeftAndStartAndStopAnnounceIt)
{
    m_clock.SetTime(2026, 12, 16, 15, 4, 0);
    CClockDlg& dlg = OpenAlarmClock();
    QAccessibleInterface* pFace = Accessible(dlg.Client());
    const auto labels = [&] {
        QStringList texts;
        for (const auto& [pLabel, relation] : pFace->relations(QAccessible::Label))
            texts << pLabel->text(QAccessible::Name);
        return texts;
    };
    auto* pAnnouncer = dlg.findChild<Announcer*>();
    ASSERT_NE(pAnnouncer, nullptr);
    EXPECT_EQ(labels(), QStringList());

    CommandsOf(dlg).StartTimer(600, "Tea");
    EXPECT_EQ(labels(), QStringList {QStringLiteral("Timer: 10 minutes left")});
    EXPECT_EQ(Accessible(pAnnouncer)->role(), QAccessible::Notification);
    EXPECT_EQ(NameOf(pAnnouncer), QStringLiteral("Timer started: Tea, rings at 15:14:00"));
    const QString name = pFace->text(QAccessible::Name);
    EXPECT_EQ(name, QStringLiteral("15:04. Dominant Deluxe, $19.25. No alarm"));

    m_clock.SetTime(2026, 12, 16, 15, 4, 18, 950);
    Tick(); // 15:04:19.050
    EXPECT_EQ(labels(), QStringList {QStringLiteral("Timer: 9 minutes 41 seconds left")});
    EXPECT_EQ(pFace->text(QAccessible::Name), name) << "the seconds leave the face's name alone";

    CommandsOf(dlg).StopTimer();
    EXPECT_EQ(labels(), QStringList());
    EXPECT_EQ(NameOf(pAnnouncer), QStringLiteral("Timer stopped: Tea"));
    CommandsOf(dlg).StartTimer(90, "Timer");
    EXPECT_EQ(NameOf(pAnnouncer), QStringLiteral("Timer started, rings at 15:05:49"));
}

// The frequency box is a combo box named by its choice, with the list as its
// child and the index of the choice as its value, which a screen reader may
// set: the dialog follows as it does a choice made with the keys.
TEST_F(AccessibilityTest, TheFrequencyBoxHoldsItsChoiceAsItsValue)
{
    SetAlarm(0, Daily(7, 30, "Tea"));
    const auto pDlg = NewAlarmDlg();
    CAlarmDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        auto* pCombo = dlg.Control<QComboBox>("frequency");
        QAccessibleInterface* pBox = Accessible(pCombo);
        EXPECT_EQ(pBox->role(), QAccessible::ComboBox);
        EXPECT_EQ(pBox->text(QAccessible::Name), QStringLiteral("Daily"));
        ASSERT_EQ(pBox->childCount(), 1);
        EXPECT_EQ(pBox->child(0)->object(), pCombo->view());
        ASSERT_NE(pBox->valueInterface(), nullptr);
        EXPECT_EQ(pBox->valueInterface()->currentValue().toInt(), 1);

        QTest::keyClick(pCombo, Qt::Key_Down);
        EXPECT_EQ(pBox->text(QAccessible::Name), QStringLiteral("Weekday's"));
        EXPECT_EQ(pBox->valueInterface()->currentValue().toInt(), 2);
        pBox->valueInterface()->setCurrentValue(0);
        EXPECT_EQ(pCombo->currentText(), QStringLiteral("One-Time"));
        EXPECT_TRUE(dlg.Control<QLineEdit>("month")->isEnabled());
    });
}

// The alarm lines read in words; the drawn text stays as it is.
TEST_F(AccessibilityTest, TheAlarmLinesReadInWords)
{
    SetAlarm(3, Daily(7, 30, "Tea"));
    const auto pDlg = NewAlarmDlg();
    CAlarmDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        auto* pList = dlg.Control<QListWidget>("alarmList");
        QAccessibleInterface* pLines = Accessible(pList);
        EXPECT_EQ(pLines->child(3)->text(QAccessible::Name), QStringLiteral("Tea, Daily 07:30, on"));
        EXPECT_EQ(pLines->child(0)->text(QAccessible::Name), QStringLiteral("empty"));
        EXPECT_EQ(pList->item(3)->text(), QStringLiteral("E | Tea - Daily 07:30"));
        pList->setCurrentRow(3);
        QTest::mouseClick(dlg.Control<QPushButton>("disable"), Qt::LeftButton);
        EXPECT_EQ(pLines->child(3)->text(QAccessible::Name), QStringLiteral("Tea, off"));
        EXPECT_EQ(pList->item(3)->text(), QStringLiteral("  | Tea"));
    });
}

// A notification window is a notification to screen readers, which read all
// of its text as it appears, whether or not it takes the focus.
TEST_F(AccessibilityTest, NotificationWindowsAreNotifications)
{
    m_clock.SetTime(2026, 12, 16, 7, 29, 59, 900);
    OpenAlarmClock();
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();
    ASSERT_EQ(OpenPopups().size(), 1);
    QAccessibleInterface* pWindow = Accessible(OpenPopups().front());
    EXPECT_EQ(pWindow->role(), QAccessible::Notification);
    EXPECT_EQ(pWindow->text(QAccessible::Name), QStringLiteral("Alarm - TONDORA"));
}

TEST_F(AccessibilityTest, TheMenuHeadingsAreTextInTheirColours)
{
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        QStringList headings;
        for (QLabel* pLabel : dlg.findChildren<QLabel*>())
            headings << pLabel->text();
        for (const char* pszHeading : {"Standard", "Light", "Spicy", "Seafood", "Japanese", "Lunch(Weekday 11:00-16:00)"})
            EXPECT_TRUE(headings.contains(QString::fromLatin1(pszHeading))) << pszHeading;
    });
}

// Tabbing through the option dialog: round the focused box a ring of at least
// 3:1 against the black face.
TEST_F(AccessibilityTest, TheKeyboardFocusShowsWithEnoughContrast)
{
    const auto pDlg = NewOptionDlg();
    COptionDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        dlg.activateWindow();
        QApplication::setActiveWindow(&dlg);
        QWidget* pBox = dlg.Control<QWidget>("price");
        const QRect area = pBox->geometry().adjusted(-4, -4, 4, 4);
        const QImage before = dlg.grab(area).toImage();
        pBox->setFocus(Qt::TabFocusReason);
        dlg.setAttribute(Qt::WA_KeyboardFocusChange);
        const QImage after = dlg.grab(area).toImage();
        int nRing = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                if (qGray(before.pixel(x, y)) == 0 && Contrast(after.pixel(x, y), qRgb(0, 0, 0)) >= 3.0)
                    ++nRing;
        // Most of the ring's outline round the box: two long and two short sides.
        EXPECT_GE(nRing, pBox->width() + pBox->height());
    });
}

} // namespace
