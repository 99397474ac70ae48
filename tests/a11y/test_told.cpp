// test_told.cpp - what screen readers are told as it happens, the events they
// speak from: the face's name once a minute, each new value of a spin field
// and of the frequency box, the current alarm line when the list takes the
// focus, a line that Enable or Disable changed, the notification windows
// with their texts in place as they appear, and a running timer's time left
// each second.
#include "gui/alarmclock.h"

#include "alarm/alarmdlg.h"
#include "platform/clientarea.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <vector>

namespace {

using namespace alarmtest;

// Every event the program tells screen readers of while it lives, with what a
// reader would read of its object at that moment. (The accessibility bus's
// own delivery is bypassed; what reaches it is what is recorded here.)
class ToldEvents
{
public:
    struct Event
    {
        QAccessible::Event type;
        QPointer<QObject> pObject;
        int nChild;
        QAccessible::Role role;
        QString name;
        QVariant value;     // a value change's new value
        QStringList labels; // the texts a window shows at that moment
    };

    ToldEvents()
    {
        s_pRecording = this;
        QAccessible::installUpdateHandler(&Record);
    }
    ~ToldEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        s_pRecording = nullptr;
    }
    ToldEvents(const ToldEvents&) = delete;
    ToldEvents& operator=(const ToldEvents&) = delete;

    // The events of a type (of one object) since the last Clear.
    std::vector<Event> Of(QAccessible::Event type, const QObject* pObject = nullptr) const
    {
        std::vector<Event> found;
        for (const Event& event : m_events)
            if (event.type == type && (!pObject || event.pObject == pObject))
                found.push_back(event);
        return found;
    }
    void Clear() { m_events.clear(); }

private:
    static void Record(QAccessibleEvent* pEvent)
    {
        QAccessibleInterface* pInterface = pEvent->accessibleInterface();
        if (!s_pRecording || !pInterface)
            return;
        Event event {pEvent->type(), pEvent->object(), pEvent->child(), pInterface->role(),
                     pInterface->text(QAccessible::Name), {}, {}};
        if (pEvent->type() == QAccessible::ValueChanged)
            event.value = static_cast<QAccessibleValueChangeEvent*>(pEvent)->value();
        if (auto* pWidget = qobject_cast<QWidget*>(pEvent->object()); pWidget && pWidget->isWindow())
            for (const QLabel* pLabel : pWidget->findChildren<QLabel*>())
                event.labels << pLabel->text();
        s_pRecording->m_events.push_back(event);
    }

    static inline ToldEvents* s_pRecording = nullptr;
    std::vector<Event> m_events;
};

QAccessibleInterface* Accessible(QObject* pObject) { return QAccessible::queryAccessibleInterface(pObject); }

using ToldTest = AlarmClockTest;

// The time changes the face's name once a minute, not with every second.
TEST_F(ToldTest, TheFacesNameChangesOnceAMinute)
{
    ToldEvents told;
    m_clock.SetTime(2026, 12, 16, 15, 4, 58);
    CClockDlg& dlg = OpenAlarmClock();
    SetAlarm(4, Daily(7, 30, "Tea"));
    told.Clear();
    Tick(30); // 15:04:58 to 15:05:01
    std::vector<QString> names;
    for (const ToldEvents::Event& event : told.Of(QAccessible::NameChanged, dlg.Client()))
        names.push_back(event.name);
    EXPECT_EQ(names, std::vector {QStringLiteral("15:05. Dominant Deluxe, $19.25. Next alarm: Tea, Daily 07:30")});
}

// While a timer runs, the face's label (its time left) tells its new name each
// second, so that a screen reader's "where am I" is right to the second; the
// face's own name still changes only with the minute.
TEST_F(ToldTest, ARunningTimersLabelIsToldEachSecondAndTheFaceOnlyWithTheMinute)
{
    ToldEvents told;
    m_clock.SetTime(2026, 12, 16, 15, 4, 57);
    CClockDlg& dlg = OpenAlarmClock();
    CommandsOf(dlg).StartTimer(600, "Tea");
    told.Clear();
    Tick(40); // 15:04:57 to 15:05:01
    const auto* pLabel = dlg.findChild<QLabel*>(QStringLiteral("timerLeft"));
    ASSERT_NE(pLabel, nullptr);
    std::vector<QString> labels;
    for (const ToldEvents::Event& event : told.Of(QAccessible::NameChanged, pLabel))
        labels.push_back(event.name);
    EXPECT_EQ(labels, (std::vector {QStringLiteral("Timer: 9 minutes 59 seconds left"),
                                    QStringLiteral("Timer: 9 minutes 58 seconds left"),
                                    QStringLiteral("Timer: 9 minutes 57 seconds left"),
                                    QStringLiteral("Timer: 9 minutes 56 seconds left")}));
    std::vector<QString> names;
    for (const ToldEvents::Event& event : told.Of(QAccessible::NameChanged, dlg.Client()))
        names.push_back(event.name);
    EXPECT_EQ(names, std::vector {QStringLiteral("15:05. Dominant Deluxe, $19.25. No alarm")});
}

// Every step by the keys, the page keys or the arrows tells the new value,
// which is what a screen reader on the field speaks; so does the frequency
// box's new choice (Qt tells it as a change of the box's name, which Orca
// does not speak for combo boxes).
TEST_F(ToldTest, SpinFieldsAndTheFrequencyBoxTellTheirNewValues)
{
    ToldEvents told; // recording while the dialog is built, as with a screen reader running
    SetAlarm(0, Daily(7, 30, "Tea"));
    const std::unique_ptr<CAlarmDlg> pDlg = NewAlarmDlg();
    CAlarmDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        auto* pHour = dlg.Control<QLineEdit>("hour");
        ASSERT_EQ(Accessible(pHour)->role(), QAccessible::SpinBox);
        told.Clear();
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Down, Qt::Key_PageDown})
            QTest::keyClick(pHour, key);
        Accessible(dlg.Control<QWidget>("hourSpin"))->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        std::vector<int> values;
        for (const ToldEvents::Event& event : told.Of(QAccessible::ValueChanged, pHour)) {
            EXPECT_EQ(event.role, QAccessible::SpinBox);
            values.push_back(event.value.toInt());
        }
        EXPECT_EQ(values, (std::vector {8, 18, 0, 23, 13, 12}));

        auto* pCombo = dlg.Control<QComboBox>("frequency");
        told.Clear();
        QTest::keyClick(pCombo, Qt::Key_Down);
        const std::vector<ToldEvents::Event> choices = told.Of(QAccessible::ValueChanged, pCombo);
        ASSERT_EQ(choices.size(), 1u);
        EXPECT_EQ(choices.front().name, QStringLiteral("Weekday's"));
        ASSERT_NE(Accessible(pCombo)->valueInterface(), nullptr); // what turns the event into a spoken value
    });
}

// The current line is told when the list takes the focus (after the list
// itself, so that it is the last word), and a line that Enable or Disable
// changed is announced while the focus stays on the button.
TEST_F(ToldTest, TheAlarmListTellsItsCurrentLineAndEveryLineItsButtonsChange)
{
    ToldEvents told;
    SetAlarm(3, Daily(7, 30, "Tea"));
    const std::unique_ptr<CAlarmDlg> pDlg = NewAlarmDlg();
    CAlarmDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        auto* pList = dlg.Control<QListWidget>("alarmList");
        pList->setCurrentRow(3);
        QApplication::setActiveWindow(&dlg);
        dlg.Control<QPushButton>("disable")->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        told.Clear();
        pList->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        const std::vector<ToldEvents::Event> focus = told.Of(QAccessible::Focus, pList);
        ASSERT_FALSE(focus.empty());
        EXPECT_EQ(focus.back().nChild, 3);
        EXPECT_EQ(focus.back().name, QStringLiteral("Tea, Daily 07:30, on"));

        QStringList announced;
        for (const char* pszButton : {"disable", "enable"}) {
            told.Clear();
            QTest::mouseClick(dlg.Control<QPushButton>(pszButton), Qt::LeftButton);
            for (const ToldEvents::Event& event : told.Of(QAccessible::ObjectShow)) {
                if (event.role == QAccessible::Notification)
                    announced << event.name;
            }
        }
        EXPECT_EQ(announced, (QStringList {QStringLiteral("Tea, off"), QStringLiteral("Tea, Daily 07:30, on")}));
    });
}

// A notification window appears with its texts in place, so a screen reader
// reads them with it; a window that comes back with new texts appears anew.
TEST_F(ToldTest, NotificationWindowsAppearWithTheirTexts)
{
    ToldEvents told;
    m_clock.SetTime(2026, 12, 16, 7, 29, 59, 900);
    OpenAlarmClock();
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick();
    ASSERT_EQ(OpenPopups().size(), 1);
    CAlarmPopupDlg* pPopup = OpenPopups().front();
    auto appearances = [&] {
        std::vector<QStringList> shown;
        for (const ToldEvents::Event& event : told.Of(QAccessible::ObjectShow, pPopup)) {
            EXPECT_EQ(event.role, QAccessible::Notification);
            EXPECT_EQ(event.name, QStringLiteral("Alarm - TONDORA"));
            shown.push_back(event.labels);
        }
        return shown;
    };
    EXPECT_EQ(appearances(), (std::vector {QStringList {QStringLiteral("Daily 07:30"), QStringLiteral("Tea")}}));

    // Next morning the window is still open; the reminder has changed.
    m_clock.SetTime(2026, 12, 17, 7, 29, 58);
    Tick();
    SetAlarm(0, Daily(7, 30, "Coffee"));
    told.Clear();
    Tick(20); // to 07:30:00
    EXPECT_EQ(appearances(), (std::vector {QStringList {QStringLiteral("Daily 07:30"), QStringLiteral("Coffee")}}));
}

} // namespace
