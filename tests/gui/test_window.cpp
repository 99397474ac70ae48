// test_window.cpp - the main window's menus, shapes, sizes, caption, round-window
// drag, popup menu, commands and help, on the offscreen platform.
#include "support/testenv.h"

#include "app/platformchoice.h"
#include "base/snapshot.h"
#include "platform/clientarea.h"
#include "platform/dialogbase.h"
#include "platform/helpviewer.h"
#include "ui/clockdlg.h"
#include "ui/optiondlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace {

// One menu item as the user sees it: a command's action name and text, a
// popup's text (no name, its items follow indented), or a separator ("-").
struct Item
{
    // Zero for the top level; each popup's items are one deeper than the popup itself.
    int nDepth;
    QString name;
    // The text keeps its "&" mnemonic, so a moved access key makes two items differ as well.
    QString text;
    // The defaulted comparison takes in depth, name and text, so an item that has slipped into
    // another popup is unequal even with the same name and text.
    bool operator==(const Item&) const = default;
};

// GoogleTest prints items through this when two lists differ. Each level indents by two spaces:
// "&Alarm" at depth 1 prints as "  actionAlarm &Alarm".
std::ostream& operator<<(std::ostream& os, const Item& item)
{
    return os << std::string(static_cast<std::size_t>(item.nDepth) * 2, ' ') << item.name.toStdString() << " "
              << item.text.toStdString();
}

// Flattens a menu tree in the order it is read: a popup's own line, then its items one level
// deeper, then whatever follows the popup. The result is appended to `items`, so the caller passes
// an empty list.
void Collect(const QList<QAction*>& actions, int nDepth, QList<Item>& items)
{
    for (QAction* pAction : actions) {
        if (pAction->isSeparator()) {
            items.append({nDepth, {}, QStringLiteral("-")});
        } else if (pAction->menu()) {
            // The popup's name is left empty even if its action has one, so the expected lists
            // need none for "&Order" and the like.
            items.append({nDepth, {}, pAction->text()});
            Collect(pAction->menu()->actions(), nDepth + 1, items);
        } else {
            items.append({nDepth, pAction->objectName(), pAction->text()});
        }
    }
}

// The action in a menu's items (or their popups), null when it is not there.
QAction* FindAction(const QList<QAction*>& actions, const QAction* pWanted)
{
    // Compares pointers, not names or texts: an item is found only if the menu holds the very same
    // QAction as ClockActions. An action that opens a submenu is searched, but is itself not a
    // match.
    for (QAction* pAction : actions) {
        if (pAction->menu()) {
            if (QAction* pFound = FindAction(pAction->menu()->actions(), pWanted))
                return pFound;
        } else if (pAction == pWanted) {
            return pAction;
        }
    }
    return nullptr;
}

using Command = QAction* ClockActions::*;

// Runs `act` on the first modal dialog other than the clock that opens while
// the watcher lives, from inside that dialog's own loop.
class ModalWatcher
{
public:
    // A modal dialog's own loop keeps the caller waiting, so the watcher has to exist before the
    // command that opens the dialog is triggered. Its timer then fires inside that loop. The
    // lambda holds `this` and `pClock`, so both must stay alive as long as the timer can fire.
    ModalWatcher(const QWidget* pClock, std::function<void(QWidget*)> act)
    {
        // With an interval of zero the timer fires on each pass of whichever event loop is
        // running, nested ones included.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, pClock, act = std::move(act)] {
            QWidget* pModal = QApplication::activeModalWidget();
            // The clock's window is passed over, since it would otherwise count as the dialog
            // whenever it is the active modal widget itself.
            if (pModal && pModal != pClock && !m_bSeen) {
                // Marked and stopped before `act` runs: `act` sends input, which may run events,
                // and a second timeout must not enter it again for the same dialog.
                m_bSeen = true;
                m_timer.stop();
                act(pModal);
            }
        });
        m_timer.start();
    }
    bool Seen() const { return m_bSeen; }

private:
    QTimer m_timer;
    bool m_bSeen = false;
};

QString YesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

// The suffix is added to the whole program path and replaces nothing: a program "/x/tests" has its
// help at "/x/tests.HLP".
QString HelpPath() { return QCoreApplication::applicationFilePath() + QStringLiteral(".HLP"); }

// Common ground for the window tests: starting and stopping a clock, changing an option, observing
// a command, and clearing away the help file that some of them create beside the test program.
class WindowTest : public AppTest
{
protected:
    void TearDown() override
    {
        // A help window left open by a test that stopped early would otherwise be found by the
        // next one.
        if (QTextBrowser* pHelp = HelpWindow())
            pHelp->close();
        // One test writes a file at this path and another makes a folder there. Both removals are
        // tried, and the one that does not fit simply fails without effect.
        QFile::remove(HelpPath());
        QDir().rmdir(HelpPath());
        AppTest::TearDown();
    }

    // Starts the clock and shows it; the test's own loop runs it.
    void Start(RunningClock& clock)
    {
        // Started before it is shown: Start() lays the window out at its saved position, and
        // show() then puts it on the screen.
        clock.Start();
        clock.window.show();
        // A failed assertion returns from this helper only; the calling test goes on and reports
        // its own failures too.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&clock.window));
    }

    void Stop(RunningClock& clock) { clock.window.close(); }

    // Changes one option the clock runs with, as a confirmed option dialog does.
    static void SetOption(RunningClock& clock, bool DisplayOptions::*pOption, int bOn)
    {
        // Works on a copy of all the options and hands the whole set back, so the options not
        // named keep their current values. The tests look at the window directly after this call,
        // without running the event loop in between.
        DisplayOptions options = clock.state.options.Values();
        options.*pOption = bOn != 0;
        clock.state.options.Set(options);
    }


    // Runs a command as the user would pick it from the menu bar or the popup
    // menu, and tells what it did: the caption of the modal dialog it opened
    // (closed again with Escape), the warnings it showed, whether the help
    // window opened and whether the clock closed.
    std::string Observe(CClockDlg& dlg, Command command, bool bFromPopup)
    {
        // Stays empty when no dialog opens, which gives "dialog ''" in the result.
        QString opened;
        // Lives until the function returns, because a command from the popup may open its dialog
        // only in processEvents() below. Without the Escape the dialog's loop would not end and
        // the test would hang.
        ModalWatcher closer(&dlg, [&](QWidget* pModal) {
            opened = pModal->windowTitle();
            QTest::keyClick(pModal, Qt::Key_Escape);
        });
        // Warnings from before this command must not be counted as its own.
        m_warnings.clear();
        // Taken before the command, so that "closed yes" means this command closed the window and
        // not that it was hidden all along.
        const bool bVisibleBefore = dlg.isVisible();
        // The same action object serves both menus; searching for it in the chosen menu proves
        // that the user can reach it there.
        QAction* const pCommand = CommandsOf(dlg).Actions().*command;
        if (bFromPopup) {
            // The caller owns the popup. It is destroyed at the end of this block, before the
            // events below are processed, so the command must still arrive after its menu has
            // gone.
            std::unique_ptr<QMenu> pPopup(CommandsOf(dlg).CreatePopupMenu(&dlg));
            QAction* pAction = FindAction(pPopup->actions(), pCommand);
            if (!pAction)
                return "no item " + pCommand->objectName().toStdString();
            pAction->trigger();
        } else {
            QAction* pAction = FindAction(dlg.MenuBar()->actions(), pCommand);
            if (!pAction)
                return "no item " + pCommand->objectName().toStdString();
            pAction->trigger();
        }
        QCoreApplication::processEvents(); // the popup's command arrives like a posted message
        // The first arg() fills %1 and %2, the second %3 and %4. The expected strings in
        // CommandsDoWhatTheirItemsSay repeat this wording exactly, so the two have to change
        // together.
        QString result = QStringLiteral("dialog '%1'; warnings '%2'; help %3; closed %4")
                             .arg(opened, m_warnings.join(QLatin1Char('|')))
                             .arg(YesNo(HelpWindow() && HelpWindow()->isVisible()), YesNo(bVisibleBefore && !dlg.isVisible()));
        // Closed only after its state has gone into the result, so that the next observation
        // starts without a help window.
        if (QTextBrowser* pHelp = HelpWindow())
            pHelp->close();
        return result.toStdString();
    }
};

// Compares the whole flattened menu bar, so a changed order, text, action name or separator makes
// the test fail. The clock is started but not shown, as the menus exist without a visible window.
TEST_F(WindowTest, MenuBarHasTheOrderSettingsAndHelpMenusWithTheirCommands)
{
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    clock.Start();
    QList<Item> items;
    Collect(dlg.MenuBar()->actions(), 0, items);
    const QList<Item> expected {
        {0, "", "&Order"},    {1, "actionMenu", "&Menu"},   {1, "actionMadeByOrder", "Made by &Order"},
        {1, "", "-"},         {1, "actionExit", "E&xit"},
        {0, "", "&Settings"}, {1, "actionAlarm", "&Alarm"}, {1, "actionChime", "&Chime"},
        {1, "actionTimer", "&Timer..."}, {1, "", "-"},   {1, "actionOption", "&Option"},
        {0, "", "&Help"},     {1, "actionContents", "&Contents"}, {1, "", "-"}, {1, "actionAbout", "&About..."},
    };
    EXPECT_EQ(items, expected);
    dlg.close();
}

// The popup differs from the menu bar in three places: Exit stands at the top level after a
// separator of its own, the Order popup therefore ends with "Made by &Order", and the help item
// reads "&Content".
TEST_F(WindowTest, PopupMenuIsOnePopUpWithTheSameCommands)
{
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    clock.Start();
    std::unique_ptr<QMenu> pPopup(CommandsOf(dlg).CreatePopupMenu(&dlg));
    EXPECT_EQ(pPopup->title(), QStringLiteral("PopUp"));
    QList<Item> items;
    Collect(pPopup->actions(), 0, items);
    const QList<Item> expected {
        {0, "", "&Order"},    {1, "actionMenu", "&Menu"},   {1, "actionMadeByOrder", "Made by &Order"},
        {0, "", "&Settings"}, {1, "actionAlarm", "&Alarm"}, {1, "actionChime", "&Chime"},
        {1, "actionTimer", "&Timer..."}, {1, "", "-"},   {1, "actionOption", "&Option"},
        {0, "", "&Help"},     {1, "actionContents", "&Content"}, {1, "", "-"}, {1, "actionAbout", "&About..."},
        {0, "", "-"},         {0, "actionExit", "E&xit"},
    };
    EXPECT_EQ(items, expected);
    // Gone, it leaves the menu bar's name to the help command.
    pPopup.reset();
    // The help action is shared, so its text has to read "&Contents" again once the popup is
    // destroyed.
    EXPECT_EQ(CommandsOf(dlg).Actions().pContents->text(), QStringLiteral("&Contents"));
    dlg.close();
}

// Client area, window size and shape for each combination of shape and band.
struct ShapeCase
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* pszName;
    // Written as 0 or 1 into the settings file. Price and Digital share one band.
    int bRound, bPrice, bDigital;
    // The expected client area: 340 by 340 for the dial, plus 25 rows when there is a band.
    QSize client;
};

class ShapeTest : public WindowTest, public ::testing::WithParamInterface<ShapeCase>
{
};

// Starts a clock from a settings file for each shape and compares client area, menu bar, outer
// size and mask. A round window is exactly its client area, while a rectangular one adds the menu
// bar above it.
TEST_P(ShapeTest, ClientAreaAndWindowSizeFollowTheShapeAndTheBand)
{
    const ShapeCase& c = GetParam();
    // Written before the clock is made, so that it starts with these options and no switch at run
    // time is involved.
    WriteSettingsFile(QStringLiteral("[OPTION]\nRound=%1\nPrice=%2\nDigital=%3\n").arg(c.bRound).arg(c.bPrice).arg(c.bDigital).toUtf8());
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    EXPECT_EQ(dlg.Client()->size(), c.client);
    if (c.bRound) {
        EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_FALSE(dlg.MenuBar()->isVisible());
        EXPECT_EQ(dlg.Client()->pos(), QPoint(0, 0));
        EXPECT_EQ(dlg.size(), c.client);
        // The visible disc runs from 48 to 292 both ways (48 + 245 = 293 is the first pixel
        // outside), centred on 170. It is the same with a band, which lies below the disc and is
        // cut off.
        EXPECT_EQ(dlg.mask().boundingRect(), QRect(48, 48, 245, 245));
    } else {
        EXPECT_FALSE(dlg.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(dlg.MenuBar()->isVisible());
        EXPECT_EQ(dlg.MenuBar()->geometry(), QRect(0, 0, 340, dlg.MenuBar()->height()));
        EXPECT_EQ(dlg.Client()->pos(), QPoint(0, dlg.MenuBar()->height()));
        // With a band, for example, the height is the menu bar's plus 365; without one it is the
        // menu bar's plus 340.
        EXPECT_EQ(dlg.size(), QSize(340, dlg.MenuBar()->height() + c.client.height()));
        // An empty mask means that the window is not clipped at all.
        EXPECT_TRUE(dlg.mask().isEmpty());
    }
    // The outer size the placement rules work with is the window's own.
    EXPECT_EQ(dlg.Placement().WindowSize().width(), dlg.frameGeometry().width());
    // Placement leaves the band out of its height. The "||" yields 0 or 1, so 25 is added once
    // even when both options are on: 340 + 25 = 365 for RoundWithBandOptions.
    EXPECT_EQ(dlg.Placement().WindowSize().height() + 25 * (c.bPrice || c.bDigital), dlg.frameGeometry().height());
    Stop(clock);
}

// RoundWithBandOptions turns both band options on to show that they add one band, 365 high and not
// 390.
const ShapeCase kShapes[] = {
    {"RectangleWithPrice", 0, 1, 0, {340, 365}},
    {"RectangleWithDigitalTime", 0, 0, 1, {340, 365}},
    {"RectangleWithoutBand", 0, 0, 0, {340, 340}},
    {"RoundWithBandOptions", 1, 1, 1, {340, 365}},
    {"RoundWithoutBand", 1, 0, 0, {340, 340}},
};

// The generator names each case after its pszName, so a failure reads "RoundWithoutBand" instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ShapeCase>& param) { return std::string(param.param.pszName); });

TEST_F(WindowTest, RoundDiscLetsOnlyTheDialThrough)
{
    WriteSettingsFile("[OPTION]\nRound=1\n");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    const QRegion mask = dlg.mask();
    // The first five points are the centre and the outermost pixels of the disc. (86, 86) lies 84
    // off the centre both ways, about 118.8 away and so within the radius of 122.5.
    for (const QPoint inside : {QPoint(170, 170), QPoint(48, 170), QPoint(292, 170), QPoint(170, 48), QPoint(170, 292), QPoint(86, 86)})
        EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
    // The first four lie one pixel beyond the edge. (82, 82) is inside the bounding square but
    // about 124.5 from the centre, so it tells a disc from a square.
    for (const QPoint outside : {QPoint(47, 170), QPoint(293, 170), QPoint(170, 47), QPoint(170, 293), QPoint(82, 82), QPoint(0, 0), QPoint(170, 350)})
        EXPECT_FALSE(mask.contains(outside)) << outside.x() << "," << outside.y();
    Stop(clock);
}

TEST_F(WindowTest, ShapeSwitchesBothWaysOnTheShownWindow)
{
    WriteSettingsFile("[POSITION]\nLeft=100\nTop=50\n");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    // Kept to compare with at the end: switching to round and back must bring back the same outer
    // rectangle, or the window would creep with every switch.
    const QRect rectangular = dlg.frameGeometry();
    ASSERT_EQ(rectangular.topLeft(), QPoint(100, 50));
    SetOption(clock, &DisplayOptions::bRound, 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    // The frameless window takes over the corner of the old frame, not that of the old client
    // area. Its height is the dial's 340 plus the band's 25, with no menu bar.
    EXPECT_EQ(dlg.geometry(), QRect(100, 50, 340, 365));
    EXPECT_EQ(dlg.Placement().RestoredTopLeft(), QPoint(100, 50));
    EXPECT_EQ(dlg.Placement().WindowSize().width(), 340);
    // The placement's height stays 340, as it does not count the band.
    EXPECT_EQ(dlg.Placement().WindowSize().height(), 340);
    EXPECT_EQ(dlg.mask().boundingRect(), QRect(48, 48, 245, 245));
    SetOption(clock, &DisplayOptions::bRound, 0);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dlg.mask().isEmpty());
    EXPECT_TRUE(dlg.MenuBar()->isVisible());
    EXPECT_EQ(dlg.frameGeometry(), rectangular);
    Stop(clock);
}

TEST_F(WindowTest, KeepAlwaysOnTopKeepsPositionAndSize)
{
    WriteSettingsFile("[POSITION]\nLeft=100\nTop=50\n");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    const QRect before = dlg.frameGeometry();
    // First on, then off again, so both directions are compared with the same starting rectangle.
    for (const int bTop : {1, 0}) {
        SetOption(clock, &DisplayOptions::bTop, bTop);
        EXPECT_EQ(static_cast<bool>(dlg.windowFlags() & Qt::WindowStaysOnTopHint), bTop == 1);
        // The widget's flags and those of its native window are separate in Qt, so a flag that
        // reached only one of them would show here.
        EXPECT_EQ(static_cast<bool>(dlg.windowHandle()->flags() & Qt::WindowStaysOnTopHint), bTop == 1);
        EXPECT_EQ(dlg.frameGeometry(), before);
        // Qt hides a shown window when its flags are changed with setWindowFlags(), so it must
        // have been shown again.
        EXPECT_TRUE(dlg.isVisible());
    }
    Stop(clock);
}

// Switching shape or stacking may hide the window for a moment, and that must not be taken for the
// user closing the clock.
TEST_F(WindowTest, ChangingTheOptionsDoesNotEndTheRunningClock)
{
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    bool bStillOpen = false;
    RunClock(clock, [&] {
        SetOption(clock, &DisplayOptions::bTop, 1);
        SetOption(clock, &DisplayOptions::bRound, 1);
        SetOption(clock, &DisplayOptions::bRound, 0);
        // Lets anything posted by the switches, such as a late close, take effect before the state
        // is read.
        QCoreApplication::processEvents();
        // Read inside the callback, while the clock is meant to be running; afterwards it would
        // say nothing about the switches.
        bStillOpen = dlg.isVisible() && clock.IsRunning();
    });
    EXPECT_TRUE(bStillOpen);
}

TEST_F(WindowTest, CaptionIsTheTitleTheFreshDateOrWhileMinimisedTheRunningTime)
{
    FakeClock::Set(2026, 12, 16, 10, 0, 0);
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("TONDORA"));

    // The date comes from the clock itself, not from the snapshot.
    FakeClock::Set(2026, 12, 17, 0, 0, 0);
    SetOption(clock, &DisplayOptions::bDate, 1); // the caption follows at once
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Thursday 12/17/2026"));
    // No tick has come since the fake clock was set forward, so the snapshot still shows the 16th
    // while the caption already has the 17th.
    EXPECT_EQ(clock.controller.Snapshot().Now().nDay, 16);

    // While minimised the running time takes the place of the date, although the date option is
    // still on. The caption is checked after a tick.
    dlg.showMinimized();
    FakeClock::Set(2026, 12, 17, 0, 0, 1);
    clock.controller.Tick();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("00:00:01"));

    // Restored, the window shows the date again by the next tick.
    dlg.showNormal();
    FakeClock::Set(2026, 12, 17, 0, 0, 2);
    clock.controller.Tick();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Thursday 12/17/2026"));
    Stop(clock);
}

// Counts the caption changes a window goes through.
class TitleChanges : public QObject
{
public:
    int nCount = 0;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        // Only counts. The base class returns false, so the event still reaches the window.
        if (pEvent->type() == QEvent::WindowTitleChange)
            ++nCount;
        return QObject::eventFilter(pObject, pEvent);
    }
};

TEST_F(WindowTest, AnUnchangedCaptionIsNeverSetAgain)
{
    FakeClock::Set(2026, 12, 16, 23, 59, 57);
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    SetOption(clock, &DisplayOptions::bDate, 1);
    ASSERT_EQ(dlg.windowTitle(), QStringLiteral("Wednesday 12/16/2026"));
    TitleChanges changes;
    // Installed after the date option has set its caption, so that change is not part of the
    // count.
    dlg.installEventFilter(&changes);
    // Twenty ticks over two seconds of the same day: the date text stays the same, so no change
    // may be seen.
    for (const int nSecond : {58, 59}) {
        FakeClock::Set(2026, 12, 16, 23, 59, nSecond);
        for (int nTick = 0; nTick < 10; ++nTick)
            clock.controller.Tick();
    }
    EXPECT_EQ(changes.nCount, 0);
    // Midnight brings a new date, and with it exactly one change.
    FakeClock::Set(2026, 12, 17, 0, 0, 0);
    clock.controller.Tick();
    EXPECT_EQ(changes.nCount, 1);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Thursday 12/17/2026"));
    dlg.removeEventFilter(&changes);
    Stop(clock);
}

TEST_F(WindowTest, RoundWindowFollowsTheCursorAlsoLeftOfAndAboveThePrimaryScreen)
{
    WriteSettingsFile("[POSITION]\nLeft=100\nTop=80\n[OPTION]\nRound=1\n");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    ASSERT_EQ(dlg.pos(), QPoint(100, 80));
    // The cursor reaches the disc and presses between two ticks: no jump.
    QCursor::setPos(QPoint(20, 30));
    // This tick sees the cursor at (20, 30). If the drag started from there and not from the
    // press, the window would jump by (250, 220) at the next tick.
    clock.controller.Tick();
    // The cursor and the simulated press get the same spot: (170, 170) in the client area is (100
    // + 170, 80 + 170) = (270, 250) on the screen.
    QCursor::setPos(dlg.Client()->mapToGlobal(QPoint(170, 170)));
    ASSERT_EQ(QCursor::pos(), QPoint(270, 250));
    QTest::mousePress(dlg.Client(), Qt::LeftButton, {}, QPoint(170, 170));
    // While the client area holds the mouse, it also receives a release that happens outside the
    // window.
    EXPECT_EQ(QWidget::mouseGrabber(), dlg.Client());
    clock.controller.Tick();
    EXPECT_EQ(dlg.pos(), QPoint(100, 80));
    // The cursor goes onto a screen left of and above this one: negative coordinates.
    QCursor::setPos(QPoint(-30, -40));
    clock.controller.Tick();
    // The cursor has gone from (270, 250) to (-30, -40), that is by (-300, -290), and the window
    // moves by as much, to (-200, -210).
    EXPECT_EQ(dlg.pos(), QPoint(100 - 300, 80 - 290));
    QCursor::setPos(QPoint(-20, -45));
    clock.controller.Tick();
    // Measured from the press again, not from the last tick: (-20 - 270, -45 - 250) = (-290,
    // -295).
    EXPECT_EQ(dlg.pos(), QPoint(100 - 290, 80 - 295));
    QTest::mouseRelease(dlg.Client(), Qt::LeftButton, {}, QPoint(170, 170));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // With the button released, neither a moved cursor nor a tick may move the window.
    QCursor::setPos(QPoint(400, 400));
    clock.controller.Tick();
    EXPECT_EQ(dlg.pos(), QPoint(100 - 290, 80 - 295));
    Stop(clock);
}

TEST_F(WindowTest, PressOnTheRectangularWindowStartsNoDrag)
{
    WriteSettingsFile("[POSITION]\nLeft=100\nTop=80\n");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    const QPoint before = dlg.pos();
    QCursor::setPos(QPoint(270, 250));
    clock.controller.Tick();
    QTest::mousePress(dlg.Client(), Qt::LeftButton, {}, QPoint(170, 170));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(dlg.Placement().IsDragging());
    // The cursor moves by (30, 50) with the button down, which would carry a round window along.
    QCursor::setPos(QPoint(300, 300));
    clock.controller.Tick();
    EXPECT_EQ(dlg.pos(), before);
    QTest::mouseRelease(dlg.Client(), Qt::LeftButton, {}, QPoint(170, 170));
    Stop(clock);
}

TEST_F(WindowTest, RightClickOpensThePopupAtTheCursorAndItsExitEndsTheClock)
{
    for (const int bRound : {0, 1}) {
        WriteSettingsFile(QStringLiteral("[OPTION]\nRound=%1\n").arg(bRound).toUtf8());
        RunningClock& clock = NewClock();
        CClockDlg& dlg = clock.window;
        QString title;
        QPoint popupAt;
        QPoint cursorAt;
        bool bEndedByExit = false;
        RunClock(clock, [&] {
            // Queued before the click, because the open menu keeps control in its own loop until
            // it closes; the timer fires inside that loop, reads the popup and picks Exit.
            QTimer::singleShot(0, [&] {
                QWidget* pPopup = QApplication::activePopupWidget();
                ASSERT_NE(pPopup, nullptr);
                title = static_cast<QMenu*>(pPopup)->title();
                popupAt = pPopup->pos();
                cursorAt = QCursor::pos();
                QTest::keyClick(pPopup, Qt::Key_X); // E&xit
            });
            QCursor::setPos(dlg.Client()->mapToGlobal(QPoint(170, 170)));
            QTest::mouseClick(dlg.Client(), Qt::RightButton, {}, QPoint(170, 170));
            // Exit runs once the menu has closed.
            QCoreApplication::processEvents();
            // Read inside the callback, so it is the menu's Exit that ended the clock and not the
            // end of the run itself.
            bEndedByExit = !clock.IsRunning();
        });
        EXPECT_TRUE(bEndedByExit) << "round " << bRound;
        EXPECT_EQ(title, QStringLiteral("PopUp"));
        // Holds for both shapes: the menu's corner is at the cursor, not at the window.
        EXPECT_EQ(popupAt, cursorAt);
    }
}

TEST_F(WindowTest, BothMenusRunTheSameCommandForEachPair)
{
    // The menu bar's item and the popup's: one action each (the popup names
    // the help "Content").
    const std::pair<Command, Command> pairs[] = {
        {&ClockActions::pMenu, &ClockActions::pMenu},     {&ClockActions::pMadeByOrder, &ClockActions::pMadeByOrder},
        {&ClockActions::pAlarm, &ClockActions::pAlarm},   {&ClockActions::pChime, &ClockActions::pChime},
        {&ClockActions::pOption, &ClockActions::pOption}, {&ClockActions::pContents, &ClockActions::pContents},
        {&ClockActions::pAbout, &ClockActions::pAbout},   {&ClockActions::pExit, &ClockActions::pExit}};
    for (const auto& [barCommand, popupCommand] : pairs) {
        std::string results[2];
        std::string name;
        for (const bool bFromPopup : {false, true}) {
            // A fresh clock for each observation, since Exit closes the one it runs on.
            RunningClock& clock = NewClock();
            CClockDlg& dlg = clock.window;
            Start(clock);
            name = (CommandsOf(dlg).Actions().*barCommand)->objectName().toStdString();
            // The bool serves as the index: 0 holds the menu bar's result, 1 the popup's.
            results[bFromPopup] = Observe(dlg, bFromPopup ? popupCommand : barCommand, bFromPopup);
            Stop(clock);
        }
        EXPECT_EQ(results[0], results[1]) << name;
        // Two equal "no item" results would pass the comparison above, so a missing item is ruled
        // out separately.
        EXPECT_EQ(results[0].find("no item"), std::string::npos);
    }
}

// Fixes the outcome of each listed command from the menu bar. The popup needs no table of its own,
// as the test above holds it to the same outcome.
TEST_F(WindowTest, CommandsDoWhatTheirItemsSay)
{
    struct Case
    {
        Command command;
        std::string expected;
    };
    const Case cases[] = {
        {&ClockActions::pMenu, "dialog 'Menu'; warnings ''; help no; closed no"},
        {&ClockActions::pMadeByOrder, "dialog 'Made-by-Order'; warnings ''; help no; closed no"},
        {&ClockActions::pAlarm, "dialog 'Alarm'; warnings ''; help no; closed no"},
        {&ClockActions::pChime, "dialog 'Chime'; warnings ''; help no; closed no"},
        {&ClockActions::pOption, "dialog 'Option'; warnings ''; help no; closed no"},
        {&ClockActions::pAbout, "dialog 'About TONDORA'; warnings ''; help no; closed no"},
        // No help file beside the test program.
        {&ClockActions::pContents, "dialog ''; warnings 'Failed to launch help.'; help no; closed no"},
        {&ClockActions::pExit, "dialog ''; warnings ''; help no; closed yes"},
    };
    for (const Case& c : cases) {
        RunningClock& clock = NewClock();
        CClockDlg& dlg = clock.window;
        Start(clock);
        EXPECT_EQ(Observe(dlg, c.command, false), c.expected) << (CommandsOf(dlg).Actions().*c.command)->objectName().toStdString();
        Stop(clock);
    }
}

TEST_F(WindowTest, OptionDialogConfirmedWithRoundWindowMakesTheClockRoundAtOnce)
{
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    ModalWatcher watcher(&dlg, [](QWidget* pModal) {
        // The cast gives null if the modal widget is not a DialogBase, so an unexpected dialog is
        // reported before its controls are looked up.
        auto* pOption = qobject_cast<DialogBase*>(pModal);
        ASSERT_NE(pOption, nullptr);
        QTest::mouseClick(pOption->Control<QWidget>("round"), Qt::LeftButton, {}, QPoint(4, 4));
        QTest::mouseClick(pOption->Control<QWidget>("ok"), Qt::LeftButton);
    });
    std::unique_ptr<QMenu> pPopup(CommandsOf(dlg).CreatePopupMenu(&dlg));
    // The result is used without a check, so the popup must contain the option command.
    FindAction(pPopup->actions(), CommandsOf(dlg).Actions().pOption)->trigger();
    // The popup's command arrives only here; the dialog opens, is filled in and is closed within
    // this call.
    QCoreApplication::processEvents();
    // Tells a dialog that did not open from one that opened without effect.
    EXPECT_TRUE(watcher.Seen());
    EXPECT_TRUE(clock.state.options.Values().bRound);
    EXPECT_TRUE(dlg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(dlg.mask().boundingRect(), QRect(48, 48, 245, 245));
    EXPECT_TRUE(dlg.isVisible());
    Stop(clock);
}

// The help tests rely on this text: the title becomes the help window's caption and the heading is
// its first line. TearDown() removes the file.
void WriteHelpFile()
{
    QFile file(HelpPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>TONDORA Help</title></head><body><h1>Contents</h1>"
               "<p>What the clock shows.</p></body></html>");
}

TEST_F(WindowTest, HelpOpensTheHelpFileAtItsContentsFromTheMenusAndF1)
{
    WriteHelpFile();
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    QTest::keyClick(&dlg, Qt::Key_F1);
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_TRUE(HelpWindow()->isVisible());
    EXPECT_EQ(HelpWindow()->windowTitle(), QStringLiteral("TONDORA Help"));
    EXPECT_TRUE(HelpWindow()->toPlainText().startsWith(QLatin1String("Contents")));
    // Position 0 is the start of the document, so the help opens at its contents and not somewhere
    // further down.
    EXPECT_EQ(HelpWindow()->textCursor().position(), 0);
    // Closed first, so that "help yes" below can come only from the menu command.
    HelpWindow()->close();
    EXPECT_EQ(Observe(dlg, &ClockActions::pContents, true), "dialog ''; warnings ''; help yes; closed no");
    EXPECT_TRUE(m_warnings.isEmpty());
    Stop(clock);
}

// A modal dialog closes every other window to input: F1 there opens the help
// as a window of that dialog, so it can be read and scrolled, and it goes with
// the dialog.
TEST_F(WindowTest, F1InsideAModalDialogOpensAHelpWindowThatTakesInput)
{
    WriteHelpFile();
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    // A QPointer turns null when its widget is destroyed, which is how the test learns that the
    // help went with the dialog.
    QPointer<QWidget> pHelpSeen;
    ModalWatcher watcher(&dlg, [&pHelpSeen](QWidget* pModal) {
        // A key goes to the widget that has the focus, as for a user; the dialog itself stands in
        // when none has it.
        QWidget* pFocus = pModal->focusWidget() ? pModal->focusWidget() : pModal;
        QTest::keyClick(pFocus, Qt::Key_F1);
        pHelpSeen = HelpWindow();
        ASSERT_NE(HelpWindow(), nullptr);
        EXPECT_TRUE(HelpWindow()->isVisible());
        // Being its own window() shows that the help is a top-level window, although the dialog is
        // its parent. Qt lets such a child window take input while the dialog is modal.
        EXPECT_EQ(HelpWindow()->window(), HelpWindow());
        EXPECT_EQ(HelpWindow()->parentWidget(), pModal);
        // The help is not modal itself, so the dialog can still be used beside it, as the click on
        // its cancel button shows.
        EXPECT_EQ(QApplication::activeModalWidget(), pModal);
        QTest::mouseClick(static_cast<DialogBase*>(pModal)->Control<QWidget>("cancel"), Qt::LeftButton);
    });
    CommandsOf(dlg).Actions().pAlarm->trigger(); // Settings > Alarm
    EXPECT_TRUE(watcher.Seen());
    EXPECT_TRUE(pHelpSeen.isNull()) << "the help goes with its dialog";
    EXPECT_TRUE(m_warnings.isEmpty());
    // From the main window again, it is the main window's.
    QTest::keyClick(&dlg, Qt::Key_F1);
    // Opened anew with another parent, as the earlier help window was destroyed with its dialog.
    ASSERT_NE(HelpWindow(), nullptr);
    EXPECT_EQ(HelpWindow()->parentWidget(), &dlg);
    Stop(clock);
}

TEST_F(WindowTest, MissingOrUnreadableHelpFileShowsAWarning)
{
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    Start(clock);
    QTest::keyClick(&dlg, Qt::Key_F1);
    // Compares the whole list, so a second warning for one key press would fail too.
    EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Failed to launch help.")});
    EXPECT_EQ(HelpWindow(), nullptr);
    // A folder where the file should be cannot be read as one.
    ASSERT_TRUE(QDir().mkdir(HelpPath()));
    // Emptied so that the next comparison sees only the warning for the folder.
    m_warnings.clear();
    QTest::keyClick(&dlg, Qt::Key_F1);
    EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Failed to launch help.")});
    EXPECT_EQ(HelpWindow(), nullptr);
    Stop(clock);
}

TEST_F(WindowTest, RestoredTopLeftIsTheFramesCornerAndTheSavedPositionBeforePlacement)
{
    WriteSettingsFile("[POSITION]\nLeft=123\nTop=45\n");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    // Started but not shown, so there is no frame on the screen yet from which a position could be
    // read.
    clock.Start();
    // Laid out but not on screen yet: where it goes.
    EXPECT_EQ(dlg.Placement().RestoredTopLeft(), QPoint(123, 45));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(123, 45));
    EXPECT_EQ(dlg.Placement().RestoredTopLeft(), QPoint(123, 45));
    dlg.showMinimized();
    // A minimised window still reports the corner it will come back to.
    EXPECT_EQ(dlg.Placement().RestoredTopLeft(), QPoint(123, 45));
    Stop(clock);
    // The corner is still known after the window has closed.
    EXPECT_EQ(dlg.Placement().RestoredTopLeft(), QPoint(123, 45));
}

// The window-system choice reads the environment; each case sets it afresh and
// the test puts it back.
TEST(PlatformChoice, WaylandSessionsRunThroughXWaylandUnlessTheUserChose)
{
    struct Case
    {
        // In the input columns nullptr unsets the variable, while "" sets it to an empty value;
        // the cases tell the two apart.
        const char* pszPlatform;
        const char* pszSession;
        const char* pszWayland;
        const char* pszDisplay;
        const char* pszExpected; // QT_QPA_PLATFORM afterwards, nullptr: unset
    };
    // Either sign of Wayland, the session type or the Wayland display, is enough for "xcb", but
    // only with a display that is not empty and no platform already chosen. The third case, for
    // instance, has the session type and ":1" and gets "xcb".
    const Case cases[] = {
        {nullptr, "wayland", "wayland-0", ":0", "xcb"},
        {nullptr, nullptr, "wayland-0", ":0", "xcb"},
        {nullptr, "wayland", nullptr, ":1", "xcb"},
        {"wayland", "wayland", "wayland-0", ":0", "wayland"},   // the user's choice stands
        {nullptr, "wayland", "wayland-0", nullptr, nullptr},    // no XWayland
        {nullptr, "wayland", "wayland-0", "", nullptr},         // an empty display is none
        {nullptr, "x11", nullptr, ":0", nullptr},               // X11 anyway
        {nullptr, "x11", "", ":0", nullptr},
        {"", "wayland", "wayland-0", ":0", "xcb"},              // an empty choice is none
    };
    // The order must match that of `values` below, as both are read with the same index.
    const char* const names[] = {"QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY", "DISPLAY"};
    QByteArray saved[4];
    bool bWasSet[4];
    for (int i = 0; i < 4; ++i) {
        // qgetenv() gives an empty array both for an unset variable and for an empty one, so
        // whether it was set is kept separately for putting it back.
        bWasSet[i] = qEnvironmentVariableIsSet(names[i]);
        saved[i] = qgetenv(names[i]);
    }
    for (const Case& c : cases) {
        const char* const values[] = {c.pszPlatform, c.pszSession, c.pszWayland, c.pszDisplay};
        for (int i = 0; i < 4; ++i) {
            if (values[i])
                qputenv(names[i], values[i]);
            else
                qunsetenv(names[i]);
        }
        ChooseWindowSystem();
        // An empty value counts as unset here, as it does for a choice made by the user.
        const bool bSet = qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qgetenv("QT_QPA_PLATFORM").isEmpty();
        if (c.pszExpected)
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORM").toStdString(), c.pszExpected);
        else
            EXPECT_FALSE(bSet) << qgetenv("QT_QPA_PLATFORM").toStdString();
    }
    for (int i = 0; i < 4; ++i) {
        if (bWasSet[i])
            qputenv(names[i], saved[i]);
        else
            qunsetenv(names[i]);
    }
}

TEST(PlatformChoice, RepaintsGoOverTheSocketUnlessTheUserChoseSharedMemory)
{
    const bool bWasSet = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    const QByteArray saved = qgetenv("QT_XCB_NO_MITSHM");
    // The variable may come from the user's environment or from an earlier call in this process,
    // so the test starts without it.
    qunsetenv("QT_XCB_NO_MITSHM");
    ChooseWindowSystem();
    EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), "1");
    // Even "0" is a choice: a value that is already there is left alone and not replaced by "1".
    qputenv("QT_XCB_NO_MITSHM", "0");
    ChooseWindowSystem();
    EXPECT_EQ(qgetenv("QT_XCB_NO_MITSHM"), "0");
    if (bWasSet)
        qputenv("QT_XCB_NO_MITSHM", saved);
    else
        qunsetenv("QT_XCB_NO_MITSHM");
}

// Qt's theme for the desktop is left out unless the user names one: the
// portal theme where the session has a bus, Qt's generic one without; the
// variable goes again once Qt has read it, so programs the clock starts see
// the user's environment.
TEST(PlatformChoice, TheClockTakesQtsOwnThemeUnlessTheUserNamesOne)
{
    struct Case
    {
        const char* pszTheme;      // QT_QPA_PLATFORMTHEME before
        const char* pszBus;        // DBUS_SESSION_BUS_ADDRESS
        const char* pszExpected;   // QT_QPA_PLATFORMTHEME for Qt, nullptr: unset
        bool bDesktopSettings;     // Qt still follows the desktop's settings
    };
    // The theme is chosen in this order: a name given by the user stands, with or without a bus;
    // otherwise kPortalTheme is set where there is a bus address; without one the variable stays
    // unset. Desktop settings are followed only in the first case.
    const Case cases[] = {
        {nullptr, "unix:path=/nowhere", kPortalTheme, false},
        {"", "unix:path=/nowhere", kPortalTheme, false},
        {nullptr, nullptr, nullptr, false},
        {"gtk3", "unix:path=/nowhere", "gtk3", true},   // the user's choice stands
        {"gtk3", nullptr, "gtk3", true},
    };
    // XDG_RUNTIME_DIR has no column and is unset for every case, since a session bus can also be
    // found through that folder without an address.
    const char* const names[] = {"QT_QPA_PLATFORMTHEME", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"};
    QByteArray saved[3];
    bool bWasSet[3];
    for (int i = 0; i < 3; ++i) {
        bWasSet[i] = qEnvironmentVariableIsSet(names[i]);
        saved[i] = qgetenv(names[i]);
    }
    // This flag belongs to the whole process, so it is put back at the end like the environment.
    const bool bWasAware = QGuiApplication::desktopSettingsAware();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszTheme ? c.pszTheme : "(unset)");
        const char* const values[] = {c.pszTheme, c.pszBus, nullptr};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                qputenv(names[i], values[i]);
            else
                qunsetenv(names[i]);
        }
        // Reset for each case, because the call below may switch it off. Otherwise the "gtk3"
        // cases, which expect true, would still see the false left by the cases before them.
        QGuiApplication::setDesktopSettingsAware(true);
        ChooseWindowSystem();
        if (c.pszExpected)
            EXPECT_EQ(qgetenv("QT_QPA_PLATFORMTHEME").toStdString(), c.pszExpected);
        else
            EXPECT_TRUE(qgetenv("QT_QPA_PLATFORMTHEME").isEmpty());
        EXPECT_EQ(QGuiApplication::desktopSettingsAware(), c.bDesktopSettings);
        ForgetWindowSystemChoice();
        // Only a name the user gave may remain: "gtk3" is still there, while a portal theme set
        // for Qt is gone again. An empty name counts as none.
        EXPECT_EQ(!qgetenv("QT_QPA_PLATFORMTHEME").isEmpty(), c.pszTheme && *c.pszTheme);
    }
    QGuiApplication::setDesktopSettingsAware(bWasAware);
    for (int i = 0; i < 3; ++i) {
        if (bWasSet[i])
            qputenv(names[i], saved[i]);
        else
            qunsetenv(names[i]);
    }
}

} // namespace
