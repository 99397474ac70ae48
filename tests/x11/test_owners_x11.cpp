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
#include "platform/x11props.h"
#include "ui/clockdlg.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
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

// Entries for the tests to fire: a daily alarm with the reminder "Tea", and
// a chime of the given frequency.
CAlarm TeaAlarm()
{
    CAlarm alarm;
    AlarmSettings settings;
    settings.Frequency = kFreqDaily;
    settings.Reminder = "Tea";
    alarm.SetSettings(settings);
    return alarm;
}
CAlarm Chime(int nFrequency)
{
    CAlarm chime;
    AlarmSettings settings;
    settings.Frequency = nFrequency;
    chime.SetSettings(settings);
    return chime;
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

    // Fires a daily alarm with the reminder "Tea" and an hourly chime that
    // opens its window; `inspect` runs on each one's notification window,
    // which is closed after.
    static void InspectNotificationWindows(RunningClock& clock, const std::function<void(CAlarmPopupDlg*)>& inspect)
    {
        CAlarm alarm = TeaAlarm();
        CAlarm chime = Chime(kFreqHourlyChime);
        clock.state.alarms.SetChimes(0, true);
        for (CAlarm* pEntry : {&alarm, &chime}) {
            clock.firer.Fire(*pEntry, clock.controller.Snapshot().Now());
            CAlarmPopupDlg* pPopup = clock.firer.PopupOf(*pEntry);
            ASSERT_NE(pPopup, nullptr);
            inspect(pPopup);
            pPopup->close();
        }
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
        InspectNotificationWindows(clock, [&](CAlarmPopupDlg* pPopup) { ExpectOwnedAndAbove(pPopup, &dlg, &dlg, false); });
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

        CAlarm chime = Chime(kFreqQuarterChime);
        clock.state.alarms.SetChimes(0, true);
        const DateTime now = clock.controller.Snapshot().Now();
        clock.firer.Fire(chime, now);
        CAlarmPopupDlg* pChimePopup = clock.firer.PopupOf(chime);
        ASSERT_NE(pChimePopup, nullptr);
        ASSERT_TRUE(WaitFor([&] { return IsManaged(pChimePopup); }));
        // A focus change follows the mapping at once: half a second is plenty.
        EXPECT_FALSE(WaitFor([&] { return ActiveWindow() != dlg.winId(); }, 500)) << "the chime's window took the keyboard";
        EXPECT_FALSE(Property(pChimePopup, "_NET_WM_STATE").contains(QLatin1String("DEMANDS_ATTENTION")));

        CAlarm alarm = TeaAlarm();
        clock.firer.Fire(alarm, now);
        CAlarmPopupDlg* pAlarmPopup = clock.firer.PopupOf(alarm);
        ASSERT_NE(pAlarmPopup, nullptr);
        EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == pAlarmPopup->winId(); })) << "the alarm's window is not active";

        pAlarmPopup->close();
        pChimePopup->close();
    });
}


// Where a window's frame stands on the screen now, as the X server and the
// window manager say: the client area's place on the root window grown by
// the frame's extents.
QRect FrameOnScreen(const QWidget* pWindow)
{
    xcb_connection_t* pConnection = X11::Connection();
    const auto window = static_cast<std::uint32_t>(pWindow->winId());
    xcb_translate_coordinates_reply_t* pPlace = xcb_translate_coordinates_reply(
        pConnection, xcb_translate_coordinates(pConnection, window, X11::Root(), 0, 0), nullptr);
    if (!pPlace)
        return {};
    std::uint32_t extents[4] {}; // left, right, top, bottom
    X11::ReadCardinals(window, X11::Atom("_NET_FRAME_EXTENTS"), extents, 4);
    const QRect frame(pPlace->dst_x - static_cast<int>(extents[0]), pPlace->dst_y - static_cast<int>(extents[2]),
                      pWindow->width() + static_cast<int>(extents[0] + extents[1]),
                      pWindow->height() + static_cast<int>(extents[2] + extents[3]));
    std::free(pPlace);
    return frame;
}

// The frame of a window the moment it is first exposed (viewable on the
// screen), before anything that runs later could move it. The window maps in
// the event loop, after its creation has returned and the probe has it.
class FirstExposeProbe : public QObject
{
public:
    const QWidget* pWindow = nullptr;
    bool bSeen = false;
    QRect frame;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Expose && !bSeen) {
            const QWindow* pExposed = qobject_cast<QWindow*>(pObject);
            const QWidget* pWidget = pExposed ? QWidget::find(pExposed->winId()) : nullptr;
            if (pExposed && pExposed->isExposed() && pWidget && pWidget == pWindow) {
                bSeen = true;
                frame = FrameOnScreen(pWidget);
            }
        }
        return QObject::eventFilter(pObject, pEvent);
    }
};

int CurrentDesktop()
{
    const std::optional<std::uint32_t> desktop =
        X11::ReadCardinal(X11::Root(), X11::Atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    return desktop ? static_cast<int>(*desktop) : -1;
}

int DesktopOf(const QWidget* pWindow)
{
    const std::optional<std::uint32_t> desktop =
        X11::ReadCardinal(static_cast<std::uint32_t>(pWindow->winId()), X11::Atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
    return desktop ? static_cast<int>(*desktop) : -1;
}

// The user works on the second workspace while the clock stands on the first:
// an alarm's and a chime's window appear on the user's workspace, their frame
// centred on the screen (within 3 pixels) from the moment they are first
// viewable, where they then stay. A window still open on another workspace
// comes to the user's when its entry fires again.
TEST_F(OwnersX11Test, NotificationWindowsAppearFramedInTheMiddleOfTheUsersWorkspace)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    const auto showDesktop = [](int nDesktop) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QString::number(nDesktop)});
        return WaitFor([&] { return CurrentDesktop() == nDesktop; });
    };
    WriteSettingsFile("[POSITION]\nLeft=100\nTop=100\n");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        ASSERT_TRUE(showDesktop(1));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        CAlarm alarm = TeaAlarm();
        CAlarm chime = Chime(kFreqHourlyChime);
        clock.state.alarms.SetChimes(0, true);
        for (CAlarm* pEntry : {&alarm, &chime}) {
            FirstExposeProbe probe;
            qApp->installEventFilter(&probe);
            clock.firer.Fire(*pEntry, clock.controller.Snapshot().Now());
            CAlarmPopupDlg* pPopup = clock.firer.PopupOf(*pEntry);
            probe.pWindow = pPopup;
            ASSERT_NE(pPopup, nullptr);
            const bool bSeen = WaitFor([&] { return probe.bSeen; });
            qApp->removeEventFilter(&probe);
            ASSERT_TRUE(bSeen) << Named(pPopup) << " never became viewable";
            const QPoint offCentre = probe.frame.center() - screen.center();
            EXPECT_LE(std::abs(offCentre.x()), 3) << Named(pPopup) << " first shown at x " << probe.frame.x();
            EXPECT_LE(std::abs(offCentre.y()), 3) << Named(pPopup) << " first shown at y " << probe.frame.y();
            EXPECT_FALSE(probe.frame.isEmpty());
            EXPECT_EQ(DesktopOf(pPopup), 1) << Named(pPopup) << " opened on another workspace";
            EXPECT_EQ(CurrentDesktop(), 1) << Named(pPopup) << " took the user to another workspace";
            // A window of the clock's would go to the clock's workspace under KWin.
            EXPECT_EQ(TransientFor(pPopup), 0u) << Named(pPopup) << " belongs to the clock on another workspace";
            // Where it stays: the same frame once the window manager is done.
            QTest::qWait(300);
            EXPECT_EQ(FrameOnScreen(pPopup), probe.frame) << Named(pPopup) << " moved after it appeared";
        }

        // The user moves on to the third workspace; the alarm fires again.
        CAlarmPopupDlg* pPopup = clock.firer.PopupOf(alarm);
        ASSERT_NE(pPopup, nullptr);
        ASSERT_TRUE(showDesktop(2));
        clock.firer.Fire(alarm, clock.controller.Snapshot().Now());
        EXPECT_EQ(clock.firer.PopupOf(alarm), pPopup);
        EXPECT_TRUE(WaitFor([&] { return DesktopOf(pPopup) == 2; })) << "the open window stayed on workspace " << DesktopOf(pPopup);
        EXPECT_TRUE(WaitFor([&] { return IsManaged(pPopup) && pPopup->windowHandle()->isExposed(); }));

        pPopup->close();
        if (CAlarmPopupDlg* pChime = clock.firer.PopupOf(chime))
            pChime->close();
        ASSERT_TRUE(showDesktop(0));
        EXPECT_TRUE(dlg.isVisible());
    });
}

// The clock minimised when an alarm and a chime fire: their windows stand
// alone (no WM_TRANSIENT_FOR; KWin would open a window of a minimised clock's
// minimised too, and mutter would restore the clock to show it), show on the
// screen at once, and leave the clock minimised. Restored, the clock owns the
// next one again.
TEST_F(OwnersX11Test, NotificationWindowsOfAMinimisedClockStandAloneAndShow)
{
    WriteSettingsFile("[POSITION]\nLeft=100\nTop=100\n");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        const auto isIconic = [&] { return dlg.isMinimized() && Property(&dlg, "WM_STATE").contains(QLatin1String("Iconic")); };
        dlg.showMinimized();
        ASSERT_TRUE(WaitFor(isIconic)) << "the clock did not minimise";
        InspectNotificationWindows(clock, [&](CAlarmPopupDlg* pPopup) {
            EXPECT_TRUE(WaitFor([&] { return IsManaged(pPopup) && pPopup->windowHandle()->isExposed(); }))
                << Named(pPopup) << " does not show";
            EXPECT_EQ(TransientFor(pPopup), 0u) << Named(pPopup) << " belongs to the minimised clock";
            EXPECT_FALSE(pPopup->isMinimized()) << Named(pPopup);
            EXPECT_TRUE(Property(pPopup, "_NET_WM_STATE").contains(QLatin1String("_NET_WM_STATE_ABOVE"))) << Named(pPopup);
            EXPECT_TRUE(isIconic()) << Named(pPopup) << " restored the clock";
        });
        dlg.showNormal();
        ASSERT_TRUE(WaitFor([&] { return IsManaged(&dlg) && !dlg.isMinimized(); })) << "the clock was not restored";
        CAlarm alarm = TeaAlarm();
        clock.firer.Fire(alarm, clock.controller.Snapshot().Now());
        CAlarmPopupDlg* pPopup = clock.firer.PopupOf(alarm);
        ASSERT_NE(pPopup, nullptr);
        EXPECT_TRUE(WaitFor([&] { return IsManaged(pPopup); })) << Named(pPopup) << " does not show";
        EXPECT_EQ(TransientFor(pPopup), dlg.winId()) << Named(pPopup) << " does not belong to the clock in sight";
        pPopup->close();
    });
}

} // namespace
