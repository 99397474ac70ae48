// test_keys.cpp - the clock from the keyboard: Escape after menus and dialogs
// used by keys, the popup menu on Shift+F10 and the Menu key, the help
// window's close keys, the round face after the option dialog, and what the
// pizza and option dialogs write when confirmed.
#include "support/inifile.h"
#include "support/testenv.h"

#include "face/core/handgeometry.h"
#include "platform/clientarea.h"
#include "platform/dialogbase.h"
#include "platform/helpviewer.h"
#include "ui/clockdlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The window a key typed now goes to, as the window manager hands them out: an
// open popup menu, else a dialog of the clock's, else the clock.
QWidget* FrontWindow(QWidget* pClock)
{
    if (QWidget* pPopup = QApplication::activePopupWidget())
        return pPopup;
    QWidget* pModal = QApplication::activeModalWidget();
    return pModal && pModal != pClock ? pModal : pClock;
}

// What the front window is, for the scripts below: "clock", "menu <title>"
// or "dialog <caption>".
QString Describe(QWidget* pWindow, QWidget* pClock)
{
    if (pWindow == pClock)
        return QStringLiteral("clock");
    if (auto* pMenu = qobject_cast<QMenu*>(pWindow))
        return QStringLiteral("menu ") + pMenu->title();
    return QStringLiteral("dialog ") + pWindow->windowTitle();
}

// Whether keys typed now reach the front window: an open popup menu takes
// them at once; a window takes them once it is active. The window manager
// activates the window in front; here that is asked for.
bool ReadyForKeys(QWidget* pClock)
{
    QWidget* pFront = FrontWindow(pClock);
    if (qobject_cast<QMenu*>(pFront) || QApplication::activeWindow() == pFront)
        return true;
    pFront->activateWindow();
    return false;
}

// Types a key into the front window, at its focus widget.
void TypeKey(QWidget* pClock, QKeyCombination key)
{
    QWidget* pFront = FrontWindow(pClock);
    QWidget* pTarget = pFront->focusWidget() ? pFront->focusWidget() : pFront;
    QTest::keyClick(pTarget, key.key(), key.keyboardModifiers());
}

// One step of a script: wait until the front window is `expect`, then type.
struct Step
{
    const char* pszExpect;
    QKeyCombination key;
};

// Not a key: another program takes the activation, then the clock gets it back.
constexpr QKeyCombination kElsewhere = Qt::Key_unknown;

// Plays the steps one after another from whatever event loop runs at that
// moment (a dialog opened by a key runs its own), never waiting inside one:
// a step whose window is not there yet looks again a little later. Done is
// called once the last key has been typed, or with the failure when a window
// never came.
class KeyScript
{
public:
    KeyScript(QWidget* pClock, std::vector<Step> steps, std::function<void(QString)> done)
        : m_pClock(pClock), m_steps(std::move(steps)), m_done(std::move(done))
    {
    }

    bool Finished() const { return m_nNext == m_steps.size(); }

    void Start()
    {
        m_waited.start();
        QTimer::singleShot(0, m_pClock, [this] { Next(); });
    }

private:
    void Next()
    {
        if (m_nNext == m_steps.size()) {
            m_done({});
            return;
        }
        const Step& step = m_steps[m_nNext];
        if (step.key == kElsewhere) {
            GoElsewhere();
            return;
        }
        const QString expect = QString::fromLatin1(step.pszExpect);
        // The clock must be on screen, the expected window in front and
        // ready for keys.
        const bool bShown = m_pClock->isVisible() && m_pClock->windowHandle() && m_pClock->windowHandle()->isExposed();
        if (!bShown || Describe(FrontWindow(m_pClock), m_pClock) != expect || !ReadyForKeys(m_pClock)) {
            constexpr int kLimitMs = 5000;
            if (m_waited.elapsed() > kLimitMs) {
                m_done(QStringLiteral("step %1 waited for %2, the front window is %3")
                           .arg(m_nNext + 1)
                           .arg(expect, Describe(FrontWindow(m_pClock), m_pClock)));
                return;
            }
            QTimer::singleShot(10, m_pClock, [this] { Next(); });
            return;
        }
        ++m_nNext;
        m_waited.start();
        // A key may open a dialog and run its loop; the next step runs there.
        QTimer::singleShot(0, m_pClock, [this] { Next(); });
        TypeKey(m_pClock, step.key);
    }

    void GoElsewhere()
    {
        constexpr int kLimitMs = 5000;
        if (m_waited.elapsed() > kLimitMs) {
            m_done(QStringLiteral("step %1: another window never became active").arg(m_nNext + 1));
            return;
        }
        if (!m_pElsewhere) {
            m_pElsewhere = std::make_unique<QWidget>();
            m_pElsewhere->setWindowTitle(QStringLiteral("another program"));
            m_pElsewhere->show();
        }
        m_pElsewhere->activateWindow();
        if (QApplication::activeWindow() == m_pElsewhere.get()) {
            // Gone; the next step brings the clock back to the front.
            m_pElsewhere.reset();
            ++m_nNext;
            m_waited.start();
        }
        QTimer::singleShot(10, m_pClock, [this] { Next(); });
    }

    QWidget* m_pClock;
    std::vector<Step> m_steps;
    std::size_t m_nNext = 0;
    std::function<void(QString)> m_done;
    QElapsedTimer m_waited;
    std::unique_ptr<QWidget> m_pElsewhere;
};

// Closes whatever a failed script left open, so the clock's loop can end.
void CloseEverything(CClockDlg& dlg)
{
    while (QWidget* pPopup = QApplication::activePopupWidget())
        pPopup->close();
    while (QWidget* pModal = QApplication::activeModalWidget())
        static_cast<QDialog*>(pModal)->reject();
    dlg.close();
}

class KeysTest : public AppTest
{
protected:
    void TearDown() override
    {
        if (QTextBrowser* pHelp = HelpWindow())
            pHelp->close();
        QFile::remove(HelpPath());
        AppTest::TearDown();
    }

    static QString HelpPath() { return QCoreApplication::applicationFilePath() + QStringLiteral(".HLP"); }

    // Runs the clock and plays the steps in it; then Escape, typed on
    // the clock, must end it. Returns what went wrong, empty when nothing did.
    QString EscapeEndsTheClockAfter(std::vector<Step> steps)
    {
        steps.push_back({"clock", Qt::Key_Escape});
        RunningClock& clock = NewClock();
        CClockDlg& dlg = clock.window;
        QString failure;
        // Runs only while the clock is still open after the last key.
        KeyScript script(&dlg, steps, [&](const QString& why) {
            // The last key ended the clock: its loop is on its way out.
            if (why.isEmpty() && !clock.IsRunning())
                return;
            failure = why;
            if (failure.isEmpty()) {
                QWidget* pFocus = dlg.focusWidget();
                failure = QStringLiteral("Escape left the clock open, its focus on %1")
                              .arg(pFocus ? QString::fromLatin1(pFocus->metaObject()->className()) : QStringLiteral("nothing"));
            }
            CloseEverything(dlg);
        });
        script.Start();
        clock.Run();
        if (failure.isEmpty() && !script.Finished())
            failure = QStringLiteral("the clock ended before the last key");
        return failure;
    }
};

// ----- Escape ---------------------------------------------------------------

struct EscapeCase
{
    const char* pszName;
    int bRound;
    std::vector<Step> steps;
};

TEST_F(KeysTest, EscapeEndsTheClockHoweverTheLastMenuOrDialogWasUsed)
{
    const EscapeCase cases[] = {
        {"nothing used yet", 0, {}},
        {"About opened by Alt+H A, closed by Return",
         0,
         {{"clock", Qt::ALT | Qt::Key_H}, {"menu &Help", Qt::Key_A}, {"dialog About TONDORA", Qt::Key_Return}}},
        {"menu dialog by Alt+O M, cancelled by Escape",
         0,
         {{"clock", Qt::ALT | Qt::Key_O}, {"menu &Order", Qt::Key_M}, {"dialog Menu", Qt::Key_Escape}}},
        {"chime dialog by Alt+S C, confirmed by Return",
         0,
         {{"clock", Qt::ALT | Qt::Key_S}, {"menu &Settings", Qt::Key_C}, {"dialog Chime", Qt::Key_Return}}},
        {"option dialog by Alt+S O, confirmed by Return",
         0,
         {{"clock", Qt::ALT | Qt::Key_S}, {"menu &Settings", Qt::Key_O}, {"dialog Option", Qt::Key_Return}}},
        // Escape closes the drop-down back to the menu bar, which keeps the
        // keyboard until the clock loses the activation.
        {"Settings menu by Alt+S, closed by Escape, another window used meanwhile",
         0,
         {{"clock", Qt::ALT | Qt::Key_S}, {"menu &Settings", Qt::Key_Escape}, {"clock", kElsewhere}}},
        {"popup menu by Shift+F10, closed by Escape", 0, {{"clock", Qt::SHIFT | Qt::Key_F10}, {"menu PopUp", Qt::Key_Escape}}},
        {"round: popup menu by Shift+F10, closed by Escape",
         1,
         {{"clock", Qt::SHIFT | Qt::Key_F10}, {"menu PopUp", Qt::Key_Escape}}},
        {"round: About from the popup menu by keys, closed by Return",
         1,
         {{"clock", Qt::SHIFT | Qt::Key_F10},
          {"menu PopUp", Qt::Key_H},
          {"menu &Help", Qt::Key_A},
          {"dialog About TONDORA", Qt::Key_Return}}},
    };
    for (const EscapeCase& c : cases) {
        WriteSettingsFile(QStringLiteral("[OPTION]\nRound=%1\n").arg(c.bRound).toUtf8());
        EXPECT_EQ(EscapeEndsTheClockAfter(c.steps).toStdString(), "") << c.pszName;
    }
}

// ----- the popup menu from the keyboard -------------------------------------

enum class MenuKey { ShiftF10, Menu };

std::string Text(QPoint pt) { return std::to_string(pt.x()) + "," + std::to_string(pt.y()); }

struct PopupCase
{
    const char* pszName;
    MenuKey key;
    int bRound;
    QPoint pointer; // in the clock's client area
    bool bAtPointer;
};

TEST_F(KeysTest, KeyboardOpensThePopupAtThePointerOverTheClockElseAtTheDialsCentre)
{
    // The offscreen screen is small: the clock in its corner, the far corner
    // of the screen away from it.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint away = screen.bottomRight() - QPoint(2, 2);
    const PopupCase cases[] = {
        {"Shift+F10, rectangle, pointer on the face", MenuKey::ShiftF10, 0, {120, 200}, true},
        {"Shift+F10, rectangle, pointer away", MenuKey::ShiftF10, 0, {-1, -1}, false},
        {"Menu key, rectangle, pointer on the face", MenuKey::Menu, 0, {200, 120}, true},
        {"Menu key, rectangle, pointer away", MenuKey::Menu, 0, {-1, -1}, false},
        {"Shift+F10, round, pointer on the disc", MenuKey::ShiftF10, 1, {150, 100}, true},
        {"Shift+F10, round, pointer in a corner cut away", MenuKey::ShiftF10, 1, {10, 10}, false},
        {"Menu key, round, pointer on the disc", MenuKey::Menu, 1, {100, 150}, true},
        {"Menu key, round, pointer away", MenuKey::Menu, 1, {-1, -1}, false},
    };
    for (const PopupCase& c : cases) {
        WriteSettingsFile(QStringLiteral("[OPTION]\nRound=%1\n").arg(c.bRound).toUtf8());
        RunningClock& clock = NewClock();
        CClockDlg& dlg = clock.window;
        QString title;
        QPoint popupAt;
        QPoint expected;
        RunClock(clock, [&] {
            const QPoint pointer = c.pointer.x() < 0 ? away : dlg.Client()->mapToGlobal(c.pointer);
            QCursor::setPos(pointer);
            expected = c.bAtPointer ? pointer : dlg.Client()->mapToGlobal(QPoint(170, 170));
            QTimer::singleShot(0, [&] {
                auto* pPopup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_NE(pPopup, nullptr);
                title = pPopup->title();
                popupAt = pPopup->pos();
                QTest::keyClick(pPopup, Qt::Key_Escape);
            });
            QWidget* pFocus = dlg.focusWidget() ? dlg.focusWidget() : &dlg;
            if (c.key == MenuKey::ShiftF10) {
                QTest::keyClick(pFocus, Qt::Key_F10, Qt::ShiftModifier);
            } else {
                // What the window system sends for the Menu key.
                QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), pFocus->mapToGlobal(QPoint()));
                QCoreApplication::sendEvent(pFocus, &event);
            }
        });
        EXPECT_EQ(title.toStdString(), "PopUp") << c.pszName;
        EXPECT_EQ(Text(popupAt), Text(expected)) << c.pszName;
    }
}

// ----- the help window ------------------------------------------------------

TEST_F(KeysTest, EscapeAndCtrlWCloseTheHelpWindow)
{
    {
        QFile file(HelpPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>TONDORA Help</title></head><body><h1>Contents</h1></body></html>");
    }
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        RunningClock& clock = NewClock();
        CClockDlg& dlg = clock.window;
        clock.Start();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        QTest::keyClick(dlg.focusWidget(), Qt::Key_F1);
        QTextBrowser* pHelp = HelpWindow();
        ASSERT_NE(pHelp, nullptr);
        // Active itself, not only as a window of the active clock.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == pHelp; }));
        EXPECT_TRUE(pHelp->isVisible());
        QTest::keyClick(pHelp->focusWidget() ? pHelp->focusWidget() : pHelp, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(pHelp->isVisible()) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(dlg.isVisible()) << "the key closes the help, not the clock";
        dlg.close();
    }
}

// ----- the option dialog's new shape ----------------------------------------

// Runs a command while `drive` works the dialog it opens.
void RunCommand(CClockDlg& dlg, QAction* ClockActions::*pCommand, const std::function<void(DialogBase&)>& drive)
{
    QTimer::singleShot(0, [&] {
        auto* pDialog = qobject_cast<DialogBase*>(QApplication::activeModalWidget());
        ASSERT_NE(pDialog, nullptr);
        drive(*pDialog);
    });
    (CommandsOf(dlg).Actions().*pCommand)->trigger();
}

void Click(DialogBase& dialog, const char* pszControl)
{
    QWidget* pControl = dialog.Control<QWidget>(pszControl);
    ASSERT_NE(pControl, nullptr) << pszControl;
    QTest::mouseClick(pControl, Qt::LeftButton, {}, QPoint(4, pControl->height() / 2));
}

TEST_F(KeysTest, OptionDialogShowsTheRoundFacesHourDotsAtOnceAndTakesThemAwayAgain)
{
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    clock.Start();
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    for (const bool bRound : {true, false}) {
        RunCommand(dlg, &ClockActions::pOption, [](DialogBase& option) {
            Click(option, "round");
            Click(option, "ok");
        });
        ASSERT_EQ(clock.state.options.Values().bRound, bRound);
        const QImage shown = dlg.ClientImage().copy();
        if (bRound) {
            for (int nHour = 1; nHour <= 12; ++nHour) {
                const Rect dot = RoundDotRect(nHour);
                const QPoint centre((dot.left + dot.right - 1) / 2, (dot.top + dot.bottom - 1) / 2);
                EXPECT_EQ(shown.pixel(centre) & 0xFFFFFF, 0xFFFF00u) << "hour dot " << nHour;
            }
        }
        // Exactly the face a paint of the new shape draws.
        dlg.DrawClockFace(1);
        EXPECT_TRUE(shown == dlg.ClientImage()) << "round " << bRound;
    }
    dlg.close();
}

// ----- dialogs confirmed with OK write the settings -------------------------

struct SaveCase
{
    const char* pszName;
    QAction* ClockActions::*pCommand;
    std::vector<const char*> clicks; // the last one closes the dialog
    const char* pszSection;
    const char* pszKey;
    const char* pszValue;    // nullptr: nothing is written
};

TEST_F(KeysTest, PizzaAndOptionDialogsWriteTheSettingsWhenConfirmedAndOnlyThen)
{
    const char* const pszPineappleBox = COrderDlg::BoxName(10);
    const SaveCase cases[] = {
        {"Menu, a pizza chosen, OK", &ClockActions::pMenu, {"pizza10", "ok"}, "ORDER", "Menu", "10"},
        {"Menu, another pizza chosen, OK", &ClockActions::pMenu, {"pizza3", "ok"}, "ORDER", "Menu", "3"},
        {"Menu, a pizza chosen, Cancel", &ClockActions::pMenu, {"pizza10", "cancel"}, "ORDER", "Menu", nullptr},
        {"Made by Order, Pineapple added, OK", &ClockActions::pMadeByOrder, {pszPineappleBox, "ok"}, "ORDER", "Menu",
         "-1"},
        {"Made by Order, Pineapple added, Cancel", &ClockActions::pMadeByOrder, {pszPineappleBox, "cancel"}, "ORDER",
         "Menu", nullptr},
        {"Option, date caption on, OK", &ClockActions::pOption, {"date", "ok"}, "OPTION", "Date", "1"},
        {"Option, round window on, OK", &ClockActions::pOption, {"round", "ok"}, "OPTION", "Round", "1"},
        {"Option, ring until answered on, OK", &ClockActions::pOption, {"ringUntilAnswered", "ok"}, "OPTION",
         "RingUntilAnswered", "1"},
        {"Option, date caption on, Cancel", &ClockActions::pOption, {"date", "cancel"}, "OPTION", "Date",
         nullptr},
    };
    for (const SaveCase& c : cases) {
        WriteSettingsFile({});
        QFile::remove(SettingsFilePath());
        RunningClock& clock = NewClock();
        CClockDlg& dlg = clock.window;
        clock.Start();
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        RunCommand(dlg, c.pCommand, [&](DialogBase& dialog) {
            for (const char* pszControl : c.clicks)
                Click(dialog, pszControl);
        });
        // Read while the clock still runs.
        const IniMap written = ParseIni(ReadSettingsFile());
        if (c.pszValue) {
            EXPECT_EQ(written.value(QString::fromLatin1(c.pszSection)).value(QString::fromLatin1(c.pszKey)),
                      QString::fromLatin1(c.pszValue))
                << c.pszName;
            // The whole closing set, not only the dialog's keys.
            EXPECT_EQ(written.value(QStringLiteral("TIMER")).value(QStringLiteral("Interval")), QStringLiteral("100")) << c.pszName;
            EXPECT_TRUE(written.contains(QStringLiteral("ALARM31"))) << c.pszName;
            EXPECT_FALSE(written.contains(QStringLiteral("CHIME"))) << c.pszName;
        } else {
            EXPECT_TRUE(written.isEmpty()) << c.pszName;
        }
        dlg.close();
        // Closing still writes everything.
        EXPECT_TRUE(ParseIni(ReadSettingsFile()).contains(QStringLiteral("ALARM31"))) << c.pszName;
    }
}

} // namespace
