// test_owners_x11.cpp - every window the clock opens, on a real X server with
// a window manager: whose window it is (WM_TRANSIENT_FOR), that it stacks above
// a clock kept on top in both shapes, that fixed-size windows cannot be
// maximised, and which windows take the keyboard when they appear.
#include "support/testenv.h"

#include "alarm/alarmpopupdlg.h"
#include "alarm/core/alarm.h"
#include "platform/clientarea.h"
#include "platform/dialogbase.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "ui/clockdlg.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace {

// Waits until the X server and the window manager have done something; the
// limit only ends a test that would otherwise hang.
bool WaitFor(const std::function<bool()>& pred, int nLimit = 5000) { return QTest::qWaitFor(pred, nLimit); }

QString XProp(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("xprop"), arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Property(const QWidget* pWindow, const char* pszName)
{
    return XProp({QStringLiteral("-id"), QString::number(pWindow->winId()), QString::fromLatin1(pszName)});
}

// The window ids in a property's value, in order.
QList<WId> WindowIds(const QString& text)
{
    QList<WId> ids;
    static const QRegularExpression kId(QStringLiteral("0x[0-9a-fA-F]+"));
    for (const QRegularExpressionMatch& match : kId.globalMatch(text))
        ids.append(match.captured().toULongLong(nullptr, 16));
    return ids;
}

WId TransientFor(const QWidget* pWindow)
{
    const QList<WId> ids = WindowIds(Property(pWindow, "WM_TRANSIENT_FOR"));
    return ids.isEmpty() ? 0 : ids.first();
}

// Bottom to top, as the window manager stacks its windows.
QList<WId> Stacking() { return WindowIds(XProp({QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")})); }

WId ActiveWindow()
{
    const QList<WId> ids = WindowIds(XProp({QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
    return ids.isEmpty() ? 0 : ids.first();
}

// The window manager has taken the window in (and made its focus decision).
bool IsManaged(const QWidget* pWindow)
{
    return pWindow->isVisible() && Stacking().contains(pWindow->winId())
        && Property(pWindow, "WM_STATE").contains(QLatin1String("Normal"));
}

bool IsAbove(const QWidget* pUpper, const QWidget* pLower)
{
    const QList<WId> stacking = Stacking();
    const qsizetype nUpper = stacking.indexOf(pUpper->winId());
    const qsizetype nLower = stacking.indexOf(pLower->winId());
    return nUpper >= 0 && nLower >= 0 && nUpper > nLower;
}

// What the window manager lets the user do with the window, and whether the
// window's size hints fix its size.
struct Resizing
{
    bool bMaximise;
    bool bResize;
    bool bFixedHints;
};

Resizing ResizingOf(const QWidget* pWindow)
{
    const QString actions = Property(pWindow, "_NET_WM_ALLOWED_ACTIONS");
    const QString hints = Property(pWindow, "WM_NORMAL_HINTS");
    static const QRegularExpression kMin(QStringLiteral("minimum size: (\\d+) by (\\d+)"));
    static const QRegularExpression kMax(QStringLiteral("maximum size: (\\d+) by (\\d+)"));
    const QRegularExpressionMatch min = kMin.match(hints);
    const QRegularExpressionMatch max = kMax.match(hints);
    return Resizing {actions.contains(QLatin1String("_NET_WM_ACTION_MAXIMIZE")),
                     actions.contains(QLatin1String("_NET_WM_ACTION_RESIZE")),
                     min.hasMatch() && max.hasMatch() && min.captured(1) == max.captured(1)
                         && min.captured(2) == max.captured(2)};
}

// The window's title and what was wrong with it, for failure messages.
std::string Named(const QWidget* pWindow) { return pWindow->windowTitle().toStdString(); }

// Checks one window the clock opened: it belongs to its owner, stacks above
// the clock and the owner, and can be maximised only when it can be resized.
void ExpectOwnedAndAbove(const QWidget* pWindow, const QWidget* pOwner, const QWidget* pClock, bool bResizable)
{
    ASSERT_TRUE(WaitFor([&] { return IsManaged(pWindow); })) << Named(pWindow);
    EXPECT_EQ(TransientFor(pWindow), pOwner->winId()) << Named(pWindow) << " belongs to " << Named(pOwner);
    EXPECT_TRUE(WaitFor([&] { return IsAbove(pWindow, pClock) && IsAbove(pWindow, pOwner); }))
        << Named(pWindow) << " stacks above the clock";
    const Resizing resizing = ResizingOf(pWindow);
    EXPECT_EQ(resizing.bMaximise, bResizable) << Named(pWindow);
    EXPECT_EQ(resizing.bResize, bResizable) << Named(pWindow);
    EXPECT_EQ(resizing.bFixedHints, !bResizable) << Named(pWindow);
}

// Runs `inspect` on the first modal window that opens over `pUnder` while
// `open` runs, from inside that window's own loop, then closes that window.
void InspectModal(QWidget* pUnder, const std::function<void()>& open, const std::function<void(QWidget*)>& inspect)
{
    bool bSeen = false;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* pModal = QApplication::activeModalWidget();
        if (!pModal || pModal == pUnder || bSeen)
            return;
        bSeen = true;
        watcher.stop();
        inspect(pModal);
        static_cast<QDialog*>(pModal)->reject();
    });
    watcher.start();
    open();
    EXPECT_TRUE(bSeen) << "no window opened";
}

QString HelpPath() { return QCoreApplication::applicationFilePath() + QStringLiteral(".HLP"); }

class OwnersX11Test : public AppTest, public ::testing::WithParamInterface<int>
{
protected:
    void TearDown() override
    {
        if (QTextBrowser* pHelp = HelpWindow())
            pHelp->close();
        QFile::remove(HelpPath());
        AppTest::TearDown();
    }

    // Runs the clock in the application's loop; `drive` runs inside it once the window
    // manager shows the clock.
    void RunClock(RunningClock& clock, const std::function<void()>& drive)
    {
        CClockDlg& dlg = clock.window;
        QTimer::singleShot(0, &dlg, [&dlg, drive] {
            if (WaitFor([&] { return IsManaged(&dlg); }, 20000))
                drive();
            else
                ADD_FAILURE() << "the window manager never showed the clock";
            dlg.close();
        });
        clock.Run();
    }
};

// Kept on top and near the middle of the screen, where every window the clock
// opens overlaps it.
TEST_P(OwnersX11Test, EveryWindowBelongsToTheClockStacksAboveItAndOnlyTheHelpResizes)
{
    const int bRound = GetParam();
    WriteSettingsFile(QStringLiteral("[POSITION]\nLeft=470\nTop=300\n[OPTION]\nTop=1\nRound=%1\n").arg(bRound).toUtf8());
    {
        QFile file(HelpPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>TONDORA Help</title></head><body><h1>Contents</h1></body></html>");
    }
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        const Resizing resizing = ResizingOf(&dlg);
        EXPECT_FALSE(resizing.bMaximise);
        EXPECT_FALSE(resizing.bResize);
        EXPECT_TRUE(resizing.bFixedHints);

        // The modal dialogs of the menus: Menu, Made by Order, Alarm, Chime,
        // Option, About.
        const ClockActions& actions = CommandsOf(dlg).Actions();
        for (QAction* pCommand : {actions.pMenu, actions.pMadeByOrder, actions.pAlarm, actions.pChime, actions.pOption,
                                  actions.pAbout})
            InspectModal(&dlg, [&] { pCommand->trigger(); },
                         [&](QWidget* pDialog) { ExpectOwnedAndAbove(pDialog, &dlg, &dlg, false); });

        // Warning boxes: the clock's own, and one asked for by the clock while
        // a dialog runs (its help missing), which belongs to that dialog.
        SetWarningHook(nullptr);
        InspectModal(&dlg, [&] { ShowWarning(&dlg, "Failed to launch help."); },
                     [&](QWidget* pBox) { ExpectOwnedAndAbove(pBox, &dlg, &dlg, false); });
        QFile::rename(HelpPath(), HelpPath() + QStringLiteral(".away"));
        InspectModal(&dlg, [&] { actions.pChime->trigger(); }, [&](QWidget* pChime) {
            InspectModal(pChime, [&] { actions.pContents->trigger(); }, [&](QWidget* pBox) {
                EXPECT_TRUE(qobject_cast<QMessageBox*>(pBox)) << Named(pBox);
                ExpectOwnedAndAbove(pBox, pChime, &dlg, false);
            });
        });
        QFile::rename(HelpPath() + QStringLiteral(".away"), HelpPath());

        // The help, from the clock and from inside a dialog.
        actions.pContents->trigger();
        ASSERT_NE(HelpWindow(), nullptr);
        ExpectOwnedAndAbove(HelpWindow(), &dlg, &dlg, true);
        HelpWindow()->close();
        InspectModal(&dlg, [&] { actions.pAlarm->trigger(); }, [&](QWidget* pAlarm) {
            actions.pContents->trigger();
            ASSERT_NE(HelpWindow(), nullptr);
            ExpectOwnedAndAbove(HelpWindow(), pAlarm, &dlg, true);
        });

        // The notification windows of an alarm and of a chime.
        CAlarm alarm;
        AlarmSettings settings;
        settings.Frequency = kFreqDaily;
        settings.Reminder = "Tea";
        alarm.SetSettings(settings);
        CAlarm chime;
        settings = AlarmSettings {};
        settings.Frequency = kFreqHourlyChime;
        chime.SetSettings(settings);
        clock.state.alarms.SetChimes(0, true);
        for (CAlarm* pEntry : {&alarm, &chime}) {
            clock.firer.Fire(*pEntry, clock.controller.Snapshot().Now());
            CAlarmPopupDlg* pPopup = clock.firer.PopupOf(*pEntry);
            ASSERT_NE(pPopup, nullptr);
            ExpectOwnedAndAbove(pPopup, &dlg, &dlg, false);
            pPopup->close();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Shapes, OwnersX11Test, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& param) { return param.param ? "Round" : "Rectangle"; });

// The clock has the keyboard when each fires: the chime's window shows and
// leaves it there, the alarm's window takes it.
TEST_F(OwnersX11Test, ChimeWindowsLeaveTheKeyboardWhereItIsAlarmWindowsTakeIt)
{
    WriteSettingsFile("[POSITION]\nLeft=100\nTop=100\n");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        dlg.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return ActiveWindow() == dlg.winId(); }));
        // The pointer over the clock, as someone working with it.
        const QPoint over = dlg.mapToGlobal(QPoint(170, 170));
        QCursor::setPos(over);
        ASSERT_TRUE(WaitFor([&] { return dlg.Client()->underMouse(); }));

        CAlarm chime;
        AlarmSettings settings;
        settings.Frequency = kFreqQuarterChime;
        chime.SetSettings(settings);
        clock.state.alarms.SetChimes(0, true);
        const DateTime now = clock.controller.Snapshot().Now();
        clock.firer.Fire(chime, now);
        CAlarmPopupDlg* pChimePopup = clock.firer.PopupOf(chime);
        ASSERT_NE(pChimePopup, nullptr);
        ASSERT_TRUE(WaitFor([&] { return IsManaged(pChimePopup); }));
        // A focus change follows the mapping at once: half a second is plenty.
        EXPECT_FALSE(WaitFor([&] { return ActiveWindow() != dlg.winId(); }, 500)) << "the chime's window took the keyboard";
        EXPECT_FALSE(Property(pChimePopup, "_NET_WM_STATE").contains(QLatin1String("DEMANDS_ATTENTION")));

        CAlarm alarm;
        settings = AlarmSettings {};
        settings.Frequency = kFreqDaily;
        settings.Reminder = "Tea";
        alarm.SetSettings(settings);
        clock.firer.Fire(alarm, now);
        CAlarmPopupDlg* pAlarmPopup = clock.firer.PopupOf(alarm);
        ASSERT_NE(pAlarmPopup, nullptr);
        EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == pAlarmPopup->winId(); })) << "the alarm's window is not active";

        pAlarmPopup->close();
        pChimePopup->close();
    });
}

} // namespace
