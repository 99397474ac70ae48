// test_window_x11.cpp - the main window on a real X server with a window
// manager: placement, always-on-top, the round shape, the band, the caption
// and the saved position.
#include "support/testenv.h"

#include "platform/clientarea.h"
#include "platform/dialogbase.h"
#include "platform/x11props.h"
#include "ui/clockdlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <functional>

namespace {

// Waits until the X server and the window manager have done something; the
// limit only ends a test that would otherwise hang.
bool WaitFor(const std::function<bool()>& pred, int nLimit = 5000) { return QTest::qWaitFor(pred, nLimit); }

// Looks at the first paint of a widget that reaches the screen (its window
// exposed): calls back as it begins.
class FirstPaintProbe : public QObject
{
public:
    // The callback runs inside the delivery of the paint event, so whatever it captures must
    // outlive the probe.
    explicit FirstPaintProbe(std::function<void()> onPaint) : m_onPaint(std::move(onPaint)) {}
    bool bPainted = false;

protected:
    // Qt hands an event to the filters before the widget itself, so the callback sees the state
    // the widget is about to paint from. Paints before the window is exposed are let through
    // without using up the one shot. The base class returns false, so the paint then goes on as
    // usual.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        const QWidget* pWidget = qobject_cast<QWidget*>(pObject);
        if (pEvent->type() == QEvent::Paint && !bPainted && pWidget && pWidget->window()->windowHandle()
            && pWidget->window()->windowHandle()->isExposed()) {
            // Set before the callback, so a paint that happens while the callback runs does not
            // call it a second time.
            bPainted = true;
            m_onPaint();
        }
        return QObject::eventFilter(pObject, pEvent);
    }

private:
    std::function<void()> m_onPaint;
};

// Blocks for at most five seconds and returns only the standard output. A tool that cannot start
// gives an empty string and no error, so a test that searches the text finds nothing in it.
QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What the window manager says about the window's state (_NET_WM_STATE).
QString NetWmState(const QWidget& window)
{
    // The id must be that of the clock's own window, not of the frame around it, because the
    // window manager sets the property on the window it manages. Naming the property keeps other
    // properties out of the output, so the text searches cannot hit them.
    return RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()), QStringLiteral("_NET_WM_STATE")});
}

// Starts a fresh xprop at each call, so inside WaitFor() it can be polled until the window manager
// has answered a change.
bool IsAbove(const QWidget& window) { return NetWmState(window).contains(QLatin1String("_NET_WM_STATE_ABOVE")); }

// The screen without the space that panels reserve. QRect::right() and bottom() name the last
// pixel inside, which is why the expected positions below add 1 to get the exclusive edge.
QRect WorkArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The window has been framed (or is frameless) and shows.
bool IsSettled(const CClockDlg& dlg)
{
    // Until the window manager has framed a window, Qt reports the same rectangle for
    // frameGeometry() and geometry(). A difference therefore proves that the frame is there. A
    // frameless window never gets that difference, so its flag is accepted instead.
    return dlg.isVisible() && dlg.windowHandle() && dlg.windowHandle()->isExposed()
        && ((dlg.windowFlags() & Qt::FramelessWindowHint) || dlg.frameGeometry() != dlg.geometry());
}

class WindowX11Test : public AppTest
{
protected:
    // Runs the clock in the application's loop; `drive` runs inside it once the window
    // manager has mapped and framed the window; then the clock is closed.
    void RunClock(RunningClock& clock, const std::function<void()>& drive)
    {
        // A zero timer fires once the loop runs, so `drive` starts inside clock.Run() and not
        // before it. RunClock() returns only when the loop has ended, which keeps the references
        // captured by the tests' lambdas valid. WaitFor() keeps handling events while it waits, so
        // the clock stays alive under the test.
        CClockDlg& dlg = clock.window;
        QTimer::singleShot(0, &dlg, [&dlg, drive] {
            if (WaitFor([&] { return IsSettled(dlg); }, 20000))
                drive();
            else
                ADD_FAILURE() << "the window manager never showed the clock";
            // Also reached when an ASSERT in `drive` fails, as that returns from the lambda only.
            // The test counts on this close to end clock.Run().
            dlg.close();
        });
        clock.Run();
    }

    // Changes one option the clock runs with, as a confirmed option dialog does.
    static void SetOption(RunningClock& clock, bool DisplayOptions::*pOption, int bOn)
    {
        // Changes a copy and hands the whole set back, so the other options keep the values the
        // clock runs with. The int parameter lets the tests loop over 0 and 1.
        DisplayOptions options = clock.state.options.Values();
        options.*pOption = bOn != 0;
        clock.state.options.Set(options);
    }

    void WriteOptions(const QByteArray& position, const QByteArray& options)
    {
        // Each argument holds complete key lines joined by a newline; an empty one leaves its
        // section without keys. The tests call this before NewClock(), so that the file is there
        // when the clock starts.
        WriteSettingsFile("[POSITION]\n" + position + "\n[OPTION]\n" + options + "\n");
    }
};

TEST_F(WindowX11Test, FirstStartIsRectangularAtTheWorkAreaOriginTitledAndNotTopmost)
{
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        // The window manager places the window in its own time, so the position is waited for and
        // not read once.
        EXPECT_TRUE(WaitFor([&] { return dlg.frameGeometry().topLeft() == WorkArea().topLeft(); }))
            << "frame at " << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("TONDORA"));
        // 365 is the 340 of the dial plus the 25 pixels of the band.
        EXPECT_EQ(dlg.Client()->size(), QSize(340, 365)); // the price is on: band shown
        EXPECT_TRUE(dlg.MenuBar()->isVisible());
        // An empty mask means that no shape is set, so the whole rectangle shows.
        EXPECT_TRUE(dlg.mask().isEmpty());
        EXPECT_FALSE(IsAbove(dlg)) << NetWmState(dlg).toStdString();
        // An ordinary window: nothing tells the window manager it is modal.
        EXPECT_FALSE(NetWmState(dlg).contains(QLatin1String("_NET_WM_STATE_MODAL"))) << NetWmState(dlg).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    });
}

TEST_F(WindowX11Test, KeepAlwaysOnTopChangesOnlyTheStacking)
{
    WriteOptions("Left=120\nTop=80", "");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        // The saved Left and Top are those of the outer frame, so they are compared with
        // frameGeometry() and not with the client's position.
        ASSERT_TRUE(WaitFor([&] { return dlg.frameGeometry().topLeft() == QPoint(120, 80); }));
        // Taken only after the saved position has been reached; an earlier rectangle would make
        // the window's first placement look like an effect of the option.
        const QRect before = dlg.frameGeometry();
        // On, off and on again, so that switching on is also tried on a window that has been
        // topmost before.
        for (const int bTop : {1, 0, 1}) {
            SetOption(clock, &DisplayOptions::bTop, bTop);
            EXPECT_TRUE(WaitFor([&] { return IsAbove(dlg) == (bTop == 1); })) << "topmost " << bTop;
            EXPECT_EQ(dlg.frameGeometry(), before) << "topmost " << bTop;
            // Qt hides a widget whose window flags are changed, so a switch made that way has to
            // show the window again.
            EXPECT_TRUE(dlg.isVisible());
        }
    });
}

TEST_F(WindowX11Test, KeepAlwaysOnTopFromTheSettingsAppliesAtStart)
{
    // The same key name stands in two sections: Top=0 under [POSITION] is a coordinate, Top=1
    // under [OPTION] switches always-on-top on.
    WriteOptions("Left=0\nTop=0", "Top=1");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] { EXPECT_TRUE(WaitFor([&] { return IsAbove(dlg); })) << NetWmState(dlg).toStdString(); });
}

// One saved position with the options it is loaded under. The expected place is a function because
// it depends on the screen's work area and on the frame's size, and both are known only while the
// test runs.
struct PlacementCase
{
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    const char* pszName;
    QByteArray position;
    QByteArray options;
    // Expected outer top-left from the work area's right/bottom (exclusive) edges.
    std::function<QPoint(const QRect& area, const CClockDlg& dlg)> expected;
};

class PlacementX11Test : public WindowX11Test, public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P(PlacementX11Test, SavedPositionIsPulledIntoTheWorkArea)
{
    const PlacementCase& c = GetParam();
    WriteOptions(c.position, c.options);
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        // Worked out inside the loop, after RunClock() has seen the frame: before that,
        // frameGeometry() lacks the borders and the result would be too far to the right and too
        // low.
        const QPoint expected = c.expected(WorkArea(), dlg);
        EXPECT_TRUE(WaitFor([&] { return dlg.frameGeometry().topLeft() == expected; }))
            << "frame at " << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y() << ", expected "
            << expected.x() << "," << expected.y();
    });
}

// The rectangular window ends exactly at the work area's right and bottom edges;
// the round one's disc (48 pixels in from the window's edges) may leave the
// window's invisible corners beyond the left and top edges.
const PlacementCase kPlacements[] = {
    {"FarOffRectangle", "Left=100000\nTop=100000", "",
     [](const QRect& area, const CClockDlg& dlg) {
         // For example, with a work area 1920 wide from 0, right() is 1919; a frame 342 wide is
         // then expected at 1920 - 342 = 1578 and covers the pixels 1578 to 1919.
         return QPoint(area.right() + 1 - dlg.frameGeometry().width(), area.bottom() + 1 - dlg.frameGeometry().height());
     }},
    {"FarOffRectangleWithoutBand", "Left=100000\nTop=100000", "Price=0",
     [](const QRect& area, const CClockDlg& dlg) {
         // The height is read from the running window, so the expected top follows the frame's
         // real height under this option.
         return QPoint(area.right() + 1 - dlg.frameGeometry().width(), area.bottom() + 1 - dlg.frameGeometry().height());
     }},
    {"NegativeRectangle", "Left=-500\nTop=-300", "", [](const QRect& area, const CClockDlg&) { return area.topLeft(); }},
    {"FarOffRound", "Left=100000\nTop=100000", "Round=1",
     [](const QRect& area, const CClockDlg&) { return QPoint(area.right() + 1 + 48 - 340, area.bottom() + 1 + 48 - 340); }},
    {"NegativeRound", "Left=-500\nTop=-300", "Round=1",
     [](const QRect& area, const CClockDlg&) { return area.topLeft() - QPoint(48, 48); }},
    {"NearTheLimitsRectangle", "Left=2147483600\nTop=-2147483600", "",
     [](const QRect& area, const CClockDlg& dlg) { return QPoint(area.right() + 1 - dlg.frameGeometry().width(), area.top()); }},
};

// In NearTheLimitsRectangle, Left=2147483600 is only 47 below the largest 32-bit int, so adding a
// width of 340 to it would overflow. The case expects the same result as for any far-off position:
// right edge horizontally, top edge vertically.
INSTANTIATE_TEST_SUITE_P(Placements, PlacementX11Test, ::testing::ValuesIn(kPlacements),
                         [](const ::testing::TestParamInfo<PlacementCase>& param) { return std::string(param.param.pszName); });

TEST_F(WindowX11Test, RoundWindowIsAFramelessDiscShapedByTheServer)
{
    WriteOptions("Left=200\nTop=150", "Round=1");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        EXPECT_EQ(dlg.frameGeometry(), dlg.geometry()); // no frame, no caption
        EXPECT_FALSE(dlg.MenuBar()->isVisible());
        EXPECT_EQ(dlg.Client()->pos(), QPoint(0, 0));
        const QRegion mask = dlg.mask();
        // The disc covers the pixels 48 to 292 in both directions, since 48 + 245 - 1 = 292, and
        // its centre is at (170, 170).
        EXPECT_EQ(mask.boundingRect(), QRect(48, 48, 245, 245));
        // The centre and the outermost pixel of the disc in each of the four directions.
        for (const QPoint inside : {QPoint(170, 170), QPoint(48, 170), QPoint(292, 170), QPoint(170, 48), QPoint(170, 292)})
            EXPECT_TRUE(mask.contains(inside)) << inside.x() << "," << inside.y();
        // 47 and 293 are one pixel past the disc. (60, 60) lies inside the bounding square but
        // about 156 pixels from the centre, where the radius is about 122, so it tells a disc from
        // a square.
        for (const QPoint outside : {QPoint(47, 170), QPoint(293, 170), QPoint(170, 293), QPoint(60, 60), QPoint(0, 0), QPoint(170, 340)})
            EXPECT_FALSE(mask.contains(outside)) << outside.x() << "," << outside.y();
        // The server itself cuts the window to the disc.
        const QString shape = RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(dlg.winId()), QStringLiteral("-shape")});
        // Matched literally, with the two blanks xwininfo prints after the colon. The numbers are
        // width, height and offset, the same square as the mask's bounding rectangle.
        EXPECT_TRUE(shape.contains(QLatin1String("Window shape extents:  245x245+48+48")))
            << shape.toStdString();
    });
}

TEST_F(WindowX11Test, SwitchingTheShapeWorksBothWaysOnTheRunningWindow)
{
    WriteOptions("Left=200\nTop=150", "");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        ASSERT_TRUE(WaitFor([&] { return dlg.frameGeometry().topLeft() == QPoint(200, 150); }));
        // Kept to compare position and size after the way back; both must return exactly.
        const QRect rectangular = dlg.frameGeometry();
        SetOption(clock, &DisplayOptions::bRound, 1);
        // Equal rectangles mean that the frame is gone. The top left must still be (200, 150), so
        // the frameless window starts where the outer frame started, not where the client area
        // was.
        EXPECT_TRUE(WaitFor([&] { return dlg.frameGeometry() == dlg.geometry() && dlg.geometry().topLeft() == QPoint(200, 150); }))
            << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y();
        EXPECT_EQ(dlg.mask().boundingRect(), QRect(48, 48, 245, 245));
        EXPECT_TRUE(dlg.isVisible());
        SetOption(clock, &DisplayOptions::bRound, 0);
        // Compares the whole outer rectangle: if the frame's border or caption were added to the
        // position at a switch, the window would creep across the screen with each round trip.
        EXPECT_TRUE(WaitFor([&] { return dlg.frameGeometry() == rectangular; }))
            << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y() << " " << dlg.frameGeometry().width() << "x"
            << dlg.frameGeometry().height();
        EXPECT_TRUE(dlg.mask().isEmpty());
        EXPECT_TRUE(dlg.MenuBar()->isVisible());
        EXPECT_TRUE(dlg.isVisible());
    });
}

TEST_F(WindowX11Test, ARoundStartTurnsIntoAFramedRectangleWhereTheDiscWas)
{
    WriteOptions("Left=200\nTop=150", "Round=1");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        // geometry() serves here because a frameless window has no outer frame that could differ
        // from it.
        ASSERT_TRUE(WaitFor([&] { return dlg.geometry().topLeft() == QPoint(200, 150); }));
        SetOption(clock, &DisplayOptions::bRound, 0);
        // The first condition waits for the new frame. Without it, the old frameless window at
        // (200, 150) would already satisfy the second one.
        EXPECT_TRUE(WaitFor([&] { return dlg.frameGeometry() != dlg.geometry() && dlg.frameGeometry().topLeft() == QPoint(200, 150); }))
            << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y();
        EXPECT_EQ(dlg.Placement().WindowSize().width(), dlg.frameGeometry().width());
        // The height from WindowSize() is 25 pixels less than that of the real frame here, while
        // the widths agree.
        EXPECT_EQ(dlg.Placement().WindowSize().height() + 25, dlg.frameGeometry().height());
        EXPECT_EQ(dlg.Placement().RestoredTopLeft(), QPoint(200, 150));
    });
}

TEST_F(WindowX11Test, ARoundWindowInTheCornerTurnsIntoARectangleInsideTheWorkArea)
{
    WriteOptions("Left=100000\nTop=100000", "Round=1");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        const QRect area = WorkArea();
        // The round window may hang over the edge by its 48 invisible pixels. With an exclusive
        // right edge of 1920 its left is 1920 + 48 - 340 = 1628, and the window ends at 1968.
        ASSERT_TRUE(WaitFor([&] { return dlg.geometry().topLeft() == QPoint(area.right() + 1 + 48 - 340, area.bottom() + 1 + 48 - 340); }));
        SetOption(clock, &DisplayOptions::bRound, 0);
        EXPECT_TRUE(WaitFor([&] {
            const QRect frame = dlg.frameGeometry();
            // Both sides are inclusive last pixels, so no 1 is added. The corners are visible now,
            // so the overhang allowed to the round window has to go.
            return frame != dlg.geometry() && frame.right() == area.right() && frame.bottom() == area.bottom();
        })) << dlg.frameGeometry().right() << "," << dlg.frameGeometry().bottom();
    });
}

TEST_F(WindowX11Test, PriceOffShrinksTheWindowBy25PixelsOnlyWithoutTheDigitalTime)
{
    // Both cases start with the price on, so the band shows at first and the window has the same
    // height before the switch.
    for (const int bDigital : {0, 1}) {
        WriteOptions("Left=200\nTop=100", bDigital ? "Digital=1\nPrice=1" : "Digital=0\nPrice=1");
        RunningClock& clock = NewClock();
        CClockDlg& dlg = clock.window;
        RunClock(clock, [&] {
            ASSERT_TRUE(WaitFor([&] { return dlg.frameGeometry().topLeft() == QPoint(200, 100); }));
            const QRect before = dlg.frameGeometry();
            SetOption(clock, &DisplayOptions::bPrice, 0);
            // Moves only the bottom edge, so the test also fails if the position or the width
            // changes. With the digital time on, the band stays and the rectangle has to be the
            // old one.
            const QRect expected = before.adjusted(0, 0, 0, bDigital ? 0 : -25);
            EXPECT_TRUE(WaitFor([&] { return dlg.frameGeometry() == expected; })) << "digital " << bDigital;
            EXPECT_EQ(dlg.Client()->height(), bDigital ? 365 : 340);
        });
    }
}

TEST_F(WindowX11Test, MinimisedCaptionShowsTheRunningTimeAndRestoringBringsTheTitleBack)
{
    // Set before the clock is made, so its first reading already comes from the fake time.
    FakeClock::Set(2026, 12, 16, 10, 0, 0);
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        dlg.showMinimized();
        ASSERT_TRUE(WaitFor([&] { return dlg.isMinimized(); }));
        FakeClock::Set(2026, 12, 16, 10, 0, 1);
        // Ticked by hand, so the caption is checked for a known second and without waiting for the
        // real timer.
        clock.controller.Tick();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("10:00:01"));
        dlg.showNormal();
        ASSERT_TRUE(WaitFor([&] { return !dlg.isMinimized(); }));
        FakeClock::Set(2026, 12, 16, 10, 0, 2);
        clock.controller.Tick();
        // The title is looked for after a tick that follows the restoring, with the time moved on
        // by a second, so a caption still showing the running time would be noticed.
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("TONDORA"));
    });
}

TEST_F(WindowX11Test, MinimisedTheClockSleepsAndShownAgainItReadsTheClockBeforeThePaint)
{
    FakeClock::Set(2026, 12, 16, 10, 0, 0);
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        ASSERT_TRUE(WaitFor([&] { return dlg.windowHandle() && dlg.windowHandle()->isExposed(); }));
        EXPECT_FALSE(clock.controller.IsAsleep());
        // A delay of 0 stands for no armed timer, so together with IsAsleep() this shows whether
        // the clock still wakes up.
        EXPECT_NE(clock.controller.ArmedDelay(), 0);
        dlg.showMinimized();
        // Waits for the controller and not for isMinimized(), because the checks that follow are
        // about the sleeping state.
        ASSERT_TRUE(WaitFor([&] { return clock.controller.IsAsleep(); }));
        EXPECT_EQ(clock.controller.ArmedDelay(), 0) << "no tick while minimised";
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("TONDORA")) << "asleep, no running time stands still";

        // Shown again, the face has the time of now at its first paint.
        FakeClock::Set(2026, 12, 16, 10, 42, 7);
        bool bFreshAtPaint = false;
        FirstPaintProbe probe([&] {
            // The clock fell asleep in minute 0, so 42 can only come from a reading made after
            // waking and before this paint.
            bFreshAtPaint = clock.controller.Snapshot().Minute() == 42;
        });
        // Has to be in place before showNormal(), or the first paint could pass unseen. It sits on
        // the client widget because the probe is to see that widget's paint.
        dlg.Client()->installEventFilter(&probe);
        dlg.showNormal();
        // Both conditions are needed: the controller can be awake before anything has been
        // painted. If the wait fails, the probe's destructor takes the filter off.
        ASSERT_TRUE(WaitFor([&] { return !clock.controller.IsAsleep() && probe.bPainted; }));
        dlg.Client()->removeEventFilter(&probe);
        EXPECT_TRUE(bFreshAtPaint) << "the first paint showed the time the clock fell asleep at";
        // The accessible name is text made from the time, so it shows that the new reading also
        // reached the widget.
        EXPECT_TRUE(dlg.Client()->accessibleName().startsWith(QStringLiteral("10:42")));
        EXPECT_NE(clock.controller.ArmedDelay(), 0) << "ticking again";
    });
}

TEST_F(WindowX11Test, AStartAfterACloseComesBackExactlyWhereTheWindowWas)
{
    // The minimised round checks that the place of the restored window is saved, not whatever
    // position the window has as an icon.
    for (const bool bMinimised : {false, true}) {
        WriteOptions("Left=300\nTop=200", "");
        const QPoint moved(410, 260);
        {
            RunningClock& clock = NewClock();
            CClockDlg& dlg = clock.window;
            RunClock(clock, [&] {
                ASSERT_TRUE(WaitFor([&] { return dlg.frameGeometry().topLeft() == QPoint(300, 200); }));
                // For a top-level window move() places the outer frame, so the target can be
                // compared directly with frameGeometry().
                dlg.move(moved); // as the user would by the caption bar
                ASSERT_TRUE(WaitFor([&] { return dlg.frameGeometry().topLeft() == moved; }));
                if (bMinimised) {
                    dlg.showMinimized();
                    ASSERT_TRUE(WaitFor([&] { return dlg.isMinimized(); }));
                }
                // Read while the window is still open, so a wrong position shows up here before it
                // gets into the settings file.
                EXPECT_EQ(dlg.Placement().RestoredTopLeft(), moved) << "minimised " << bMinimised;
            });
        }
        // RunClock() has closed the window by now, and the position must be in the file.
        const QString settings = ReadSettingsFile();
        EXPECT_TRUE(settings.contains(QLatin1String("Left=410")) && settings.contains(QLatin1String("Top=260")))
            << "minimised " << bMinimised << "\n" << settings.toStdString();
        // A second clock that knows the position only from the file. An exact match shows that
        // saving and loading do not shift the window by its frame.
        RunningClock& clock = NewClock();
        CClockDlg& dlg = clock.window;
        RunClock(clock, [&] {
            EXPECT_TRUE(WaitFor([&] { return dlg.frameGeometry().topLeft() == moved; })) << "minimised " << bMinimised;
        });
    }
}

// The button is pressed and released on the X server itself (xdotool), as a
// person's would be: the window follows the pointer while the server says the
// button is down. A press the window was told of but the server never saw,
// like one whose release went to another program, ends the drag at the next
// wake-up instead of dragging the window about with no button held.
TEST_F(WindowX11Test, RoundWindowFollowsTheCursorWhileTheButtonIsDown)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    // QProcess::execute() returns a negative number when the program cannot start or crashes, so
    // that counts as failure too.
    const auto xdotool = [](const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; };
    WriteOptions("Left=200\nTop=150", "Round=1");
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        ASSERT_TRUE(WaitFor([&] { return dlg.geometry().topLeft() == QPoint(200, 150); }));
        // The middle of the disc: (200, 150) + (170, 170) gives the screen position (370, 320)
        // waited for below.
        QCursor::setPos(dlg.mapToGlobal(QPoint(170, 170)));
        ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == QPoint(370, 320); }));
        clock.controller.Tick();
        ASSERT_TRUE(xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
        // The press takes the way through the X server and comes back as an event, so the start of
        // the drag has to be waited for.
        ASSERT_TRUE(WaitFor([&] { return dlg.Placement().IsDragging(); }));
        QCursor::setPos(QPoint(420, 300));
        ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == QPoint(420, 300); }));
        clock.controller.Tick();
        // The pointer went from (370, 320) to (420, 300), that is by (50, -20), so the window goes
        // from (200, 150) to (250, 130).
        EXPECT_TRUE(WaitFor([&] { return dlg.geometry().topLeft() == QPoint(250, 130); }))
            << dlg.geometry().x() << "," << dlg.geometry().y();
        ASSERT_TRUE(xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
        ASSERT_TRUE(WaitFor([&] { return !dlg.Placement().IsDragging(); }));
        QCursor::setPos(QPoint(500, 500));
        ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == QPoint(500, 500); }));
        clock.controller.Tick();
        // Handles the events still waiting, so that a move made in error would have reached the
        // window before the position is compared.
        QTest::qWait(0);
        EXPECT_EQ(dlg.geometry().topLeft(), QPoint(250, 130));

        // A press the server never had: no drag past the next wake-up.
        QCursor::setPos(dlg.mapToGlobal(QPoint(170, 170)));
        ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == dlg.mapToGlobal(QPoint(170, 170)); }));
        // QTest sends the event to the widget inside the program; the server's own button state
        // stays up. That is also why the drag is expected at once, without a wait.
        QTest::mousePress(dlg.Client(), Qt::LeftButton, {}, QPoint(170, 170));
        ASSERT_TRUE(dlg.Placement().IsDragging());
        QCursor::setPos(QPoint(700, 600));
        ASSERT_TRUE(WaitFor([&] { return QCursor::pos() == QPoint(700, 600); }));
        clock.controller.Tick();
        // Checked without a wait, so the tick itself has to end the drag.
        EXPECT_FALSE(dlg.Placement().IsDragging());
        QTest::qWait(0);
        // The pointer is at (700, 600) by now, so an unchanged position shows that the last tick
        // did not move the window before ending the drag.
        EXPECT_EQ(dlg.geometry().topLeft(), QPoint(250, 130));
    });
}


// A window manager that keeps the windows of the workspaces it does not show
// mapped and exposed (KWin, mutter) tells only through the properties where a
// window stands; openbox unmaps them. Each way the clock sleeps, and back on
// its workspace it reads the clock before its first paint.
TEST_F(WindowX11Test, OnAWorkspaceNotShownTheClockSleepsAndBackItReadsTheClockBeforeThePaint)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    // Asks the running window manager to switch, so it treats the windows as it would for a user.
    const auto showDesktop = [](int nDesktop) {
        QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QString::number(nDesktop)});
    };
    // As a window manager that keeps the window mapped sets them.
    const auto setCurrentDesktop = [](std::uint32_t nDesktop) {
        // Only overwrites the property on the root window. The window manager gets no request to
        // switch, so the clock's window stays mapped and the property alone tells of the change.
        X11::WriteCardinal(X11::Root(), X11::Atom("_NET_CURRENT_DESKTOP"), nDesktop);
    };
    // WM_STATE is both the name and the type of the property. It holds two 32-bit values, the
    // state and the icon window, where 0 means none.
    const auto setWmState = [](WId window, std::uint32_t nState) {
        const std::uint32_t type = X11::Atom("WM_STATE");
        const std::uint32_t values[] = {nState, 0};
        xcb_change_property(X11::Connection(), XCB_PROP_MODE_REPLACE, static_cast<std::uint32_t>(window), type, type, 32,
                            2, values);
        // xcb only queues requests; without the flush the change could stay in the buffer while
        // the test waits for its effect.
        xcb_flush(X11::Connection());
    };
    // A way for the window to go out of sight and the way back. `back` has to undo `leave`
    // completely, because the next case starts from the state this one leaves behind.
    struct Away
    {
        const char* pszName;
        std::function<void(WId)> leave;
        std::function<void(WId)> back;
    };
    // The lambdas capture the helpers above by reference; this holds because RunClock() returns
    // before they go out of scope.
    const Away ways[] = {
        {"openbox shows another workspace", [&](WId) { showDesktop(1); }, [&](WId) { showDesktop(0); }},
        {"the current workspace is another, the window stays mapped", [&](WId) { setCurrentDesktop(1); },
         [&](WId) { setCurrentDesktop(0); }},
        {"WM_STATE Iconic, the window mapped (as mutter leaves one of another workspace)",
         [&](WId window) { setWmState(window, 3); }, [&](WId window) { setWmState(window, 1); }},
    };
    FakeClock::Set(2026, 12, 16, 10, 0, 0);
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    RunClock(clock, [&] {
        // windowHandle() can be used without a check here, since RunClock() calls this lambda only
        // after IsSettled() has found one.
        ASSERT_TRUE(WaitFor([&] { return dlg.windowHandle()->isExposed() && !clock.controller.IsAsleep(); }));
        int nMinute = 10;
        for (const Away& away : ways) {
            away.leave(dlg.winId());
            ASSERT_TRUE(WaitFor([&] { return clock.controller.IsAsleep(); })) << away.pszName;
            EXPECT_EQ(clock.controller.ArmedDelay(), 0) << away.pszName;

            // The three rounds use the minutes 11, 12 and 13, so a time left over from the round
            // before cannot pass for a fresh one.
            ++nMinute;
            FakeClock::Set(2026, 12, 16, 10, nMinute, 7);
            bool bFreshAtPaint = false;
            // A new probe each round, because it reacts to one paint only.
            FirstPaintProbe probe([&] { bFreshAtPaint = clock.controller.Snapshot().Minute() == nMinute; });
            dlg.Client()->installEventFilter(&probe);
            away.back(dlg.winId());
            // The result is kept so that the filter comes off before the assert, which may leave
            // the lambda.
            const bool bBack = WaitFor([&] { return !clock.controller.IsAsleep() && probe.bPainted; });
            dlg.Client()->removeEventFilter(&probe);
            ASSERT_TRUE(bBack) << away.pszName;
            EXPECT_TRUE(bFreshAtPaint) << away.pszName << ": the first paint showed the time the clock fell asleep at";
            EXPECT_NE(clock.controller.ArmedDelay(), 0) << away.pszName << ": ticking again";
        }
    });
}

} // namespace
