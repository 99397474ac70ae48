// test_clockdlg.cpp - the main window's start, tick and end.
#include "support/testenv.h"
#include "support/inifile.h"

#include "base/snapshot.h"
#include "platform/dialogbase.h"
#include "ui/clockdlg.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>

namespace {

using ClockDlgTest = AppTest;

// The clock's run needs no window on screen: it loads, ticks, rings and keeps
// its settings with the window never shown.
TEST_F(ClockDlgTest, TheClockRunsRingsAndKeepsItsSettingsWithItsWindowNeverShown)
{
    // Seeds a timer period, an option and one alarm, so that loading, ringing and writing back can
    // each be followed by a value of its own.
    WriteSettingsFile("[TIMER]\nInterval=250\n[OPTION]\nDate=1\n"
                      "[ALARM05]\nEnabled=1\nFreq=1\nHour=7\nMinute=30\n");
    // One second before the alarm of 7:30, so Start() finds nothing due and the ring comes from
    // the Tick() made after the clock is moved on.
    FakeClock::Set(2026, 12, 16, 7, 29, 59);
    RunningClock& clock = NewClock();
    clock.Start();
    EXPECT_TRUE(clock.controller.IsTicking());
    EXPECT_EQ(clock.controller.Interval(), 250);
    EXPECT_TRUE(clock.state.options.Values().bDate);
    EXPECT_TRUE(clock.state.alarms.Table().Alarms()[5].Enabled);

    FakeClock::Set(2026, 12, 16, 7, 30, 0);
    clock.controller.Tick();
    EXPECT_GT(clock.controller.Ring(RingKind::Alarm), 0);
    // The ring keeps the time of its pass.
    QTRY_COMPARE_WITH_TIMEOUT(ParseIni(ReadSettingsFile()).value("TIMER").value("LastRun"),
                              QStringLiteral("2026-12-16 07:30:00"), 10000);

    clock.Stop();
    EXPECT_FALSE(clock.controller.IsTicking());
    // Read again after Stop(), to show that the loaded values survive the final write.
    const IniMap written = ParseIni(ReadSettingsFile());
    EXPECT_EQ(written.value("TIMER").value("Interval"), QStringLiteral("250"));
    EXPECT_EQ(written.value("OPTION").value("Date"), QStringLiteral("1"));
    EXPECT_EQ(written.value("ALARM05").value("Hour"), QStringLiteral("7"));
    // Qt sets this attribute when a widget gets its native window, so it also catches a window
    // that was created but never shown.
    EXPECT_FALSE(clock.window.testAttribute(Qt::WA_WState_Created)) << "the window was never made on screen";
}

TEST_F(ClockDlgTest, SecondAndDayChangesRunOncePerChangeAtTenTicksASecond)
{
    FakeClock::Set(2026, 12, 31, 23, 59, 58);
    RunningClock& clock = NewClock();
    clock.Start();
    // Ten ticks per second for three seconds that cross midnight into a new year.
    for (int nSecond = 0; nSecond < 3; ++nSecond) {
        // The time stands still during each batch of ten, so only the first tick of a batch can
        // see a new second.
        for (int nTick = 0; nTick < 10; ++nTick)
            clock.controller.Tick();
        if (nSecond == 0)
            FakeClock::Set(2026, 12, 31, 23, 59, 59);
        else
            FakeClock::Set(2027, 1, 1, 0, 0, 0);
    }
    // The batches run at 23:59:58, 23:59:59 and 00:00:00. That makes 30 ticks, two changes of
    // second and one of day; the starting second is no change. No event loop runs here, so the
    // clock's own timer adds no ticks.
    EXPECT_EQ(clock.controller.Counters().nTicks, 30);
    EXPECT_EQ(clock.controller.Counters().nSecondChanges, 2);
    EXPECT_EQ(clock.controller.Counters().nDayChanges, 1);
    const DateTime& now = clock.controller.Snapshot().Now();
    EXPECT_EQ((std::array {now.nYear, now.nMonth, now.nDay}), (std::array {2027, 1, 1}));
    QTimerEvent other(12345); // other timers do nothing
    QCoreApplication::sendEvent(&clock.controller, &other);
    EXPECT_EQ(clock.controller.Counters().nTicks, 30);
}

TEST_F(ClockDlgTest, FailingTimerWarnsOnceAndTheFaceStaysFrozen)
{
    // Must come before Start(), which is where the timer is started and the warning arises.
    FailTimerStarts(true);
    FakeClock::Set(2026, 12, 16, 8, 0, 0);
    RunningClock& clock = NewClock();
    // The window still opens, showing the face at the start time.
    clock.Start();
    EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Not enough timers available for this window.")});
    EXPECT_FALSE(clock.controller.IsTicking());
    FakeClock::Set(2026, 12, 16, 8, 0, 5);
    QTest::qWait(50); // no tick can arrive: the snapshot stays at the start time
    // The fake clock already stands at second 5, so a 0 here means nobody has read it since the
    // start.
    EXPECT_EQ(clock.controller.Snapshot().Second(), 0);
    EXPECT_EQ(clock.controller.Counters().nTicks, 0);
}

TEST_F(ClockDlgTest, EnterDoesNothingAndEscapeEndsTheClockAndSavesTheSettings)
{
    RunningClock& clock = NewClock();
    CClockDlg& dlg = clock.window;
    // Noted inside the run and checked after it, because Escape hides the window before RunClock()
    // returns.
    bool bOpenAfterEnter = false;
    RunClock(clock, [&] {
        // Return and the keypad's Enter are separate key codes in Qt, so both are tried.
        QTest::keyClick(&dlg, Qt::Key_Return);
        QTest::keyClick(&dlg, Qt::Key_Enter);
        bOpenAfterEnter = dlg.isVisible();
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_FALSE(clock.IsRunning()) << "Escape ends the run at once";
    });
    EXPECT_TRUE(bOpenAfterEnter);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(clock.controller.IsTicking());
    // The test stores no period, so the value written at the end is the default of 100.
    EXPECT_TRUE(ReadSettingsFile().contains(QStringLiteral("Interval=100")));
}

TEST_F(ClockDlgTest, CloseBoxEndsTheClock)
{
    RunningClock& clock = NewClock();
    RunClock(clock, [&] {
        // Closing the window has to end the run within the same call, as the next check is made
        // without processing events.
        clock.window.close();
        EXPECT_FALSE(clock.IsRunning());
    });
    EXPECT_FALSE(clock.window.isVisible());
}

TEST_F(ClockDlgTest, AbsurdTimerPeriodsBecomeTheDefaultAndAreWrittenBack)
{
    // Zero, a negative number, 1001 and the largest 32 bit integer are all refused; the round with
    // 250 further down shows that a usable period is kept.
    for (const char* pszStored : {"0", "-100", "1001", "2147483647"}) {
        WriteSettingsFile(QByteArray("[TIMER]\nInterval=") + pszStored + "\n");
        RunningClock& clock = NewClock();
        clock.Start();
        EXPECT_EQ(clock.controller.Interval(), 100) << pszStored;
        // The corrected value reaches the file only by the clock's own writing, so the clock is
        // closed before the file is read.
        CloseClock();
        EXPECT_TRUE(ReadSettingsFile().contains(QStringLiteral("Interval=100"))) << pszStored;
    }
    WriteSettingsFile("[TIMER]\nInterval=250\n");
    RunningClock& clock = NewClock();
    clock.Start();
    EXPECT_EQ(clock.controller.Interval(), 250);
    CloseClock();
}

TEST_F(ClockDlgTest, SessionEndWritesTheSettingsAndKeepsTheWindowWorking)
{
    RunningClock& clock = NewClock();
    clock.Start();
    // Called on a running clock: the settings must be on disk afterwards while the timer goes on
    // and the face keeps its picture.
    clock.KeepSettings();
    EXPECT_TRUE(ReadSettingsFile().contains(QStringLiteral("Interval=100")));
    EXPECT_TRUE(clock.controller.IsTicking());
    EXPECT_FALSE(clock.window.Face().PizzaImage().isNull());
    FakeClock::Set(2026, 12, 16, 10, 0, 1);
    clock.controller.Tick();
    // A tick that still counts a new second shows that the controller works on after the save.
    EXPECT_EQ(clock.controller.Counters().nSecondChanges, 1);
    CloseClock();
}

} // namespace
