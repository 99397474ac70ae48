// test_clockdlg.cpp - the main window's start, tick and end.
#include "support/testenv.h"

#include "app/core/snapshot.h"
#include "platform/dialogbase.h"
#include "ui/clockdlg.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>

namespace {

using ClockDlgTest = AppTest;

TEST_F(ClockDlgTest, SecondAndDayChangesRunOncePerChangeAtTenTicksASecond)
{
    FakeClock::Set(2026, 12, 31, 23, 59, 58);
    CClockDlg dlg;
    ASSERT_TRUE(dlg.InitDialog());
    // Ten ticks per second for three seconds that cross midnight into a new year.
    for (int nSecond = 0; nSecond < 3; ++nSecond) {
        for (int nTick = 0; nTick < 10; ++nTick)
            dlg.OnTimer(1);
        if (nSecond == 0)
            FakeClock::Set(2026, 12, 31, 23, 59, 59);
        else
            FakeClock::Set(2027, 1, 1, 0, 0, 0);
    }
    EXPECT_EQ(dlg.Counters().nTicks, 30);
    EXPECT_EQ(dlg.Counters().nSecondChanges, 2);
    EXPECT_EQ(dlg.Counters().nDayChanges, 1);
    EXPECT_EQ((std::array {g_nYear, g_nMonth, g_nDay}), (std::array {2027, 1, 1}));
    dlg.OnTimer(7); // other timers do nothing
    EXPECT_EQ(dlg.Counters().nTicks, 30);
}

TEST_F(ClockDlgTest, FailingTimerWarnsOnceAndTheFaceStaysFrozen)
{
    DialogBase::SetTimersFail(true);
    FakeClock::Set(2026, 12, 16, 8, 0, 0);
    CClockDlg dlg;
    EXPECT_FALSE(dlg.InitDialog());
    EXPECT_EQ(m_warnings, QStringList {QStringLiteral("Not enough timers available for this window.")});
    EXPECT_FALSE(dlg.TimerRunning());
    FakeClock::Set(2026, 12, 16, 8, 0, 5);
    QTest::qWait(50); // no tick can arrive: the snapshot stays at the start time
    EXPECT_EQ(g_nSecond, 0);
    EXPECT_EQ(dlg.Counters().nTicks, 0);
}

TEST_F(ClockDlgTest, EnterDoesNothingAndEscapeEndsTheClockAndSavesTheSettings)
{
    CClockDlg dlg;
    bool bOpenAfterEnter = false;
    const int nResult = RunModal(dlg, [&] {
        QTest::keyClick(&dlg, Qt::Key_Return);
        QTest::keyClick(&dlg, Qt::Key_Enter);
        bOpenAfterEnter = dlg.isVisible();
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_TRUE(bOpenAfterEnter);
    EXPECT_EQ(nResult, IDCANCEL);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.TimerRunning());
    EXPECT_TRUE(ReadSettingsFile().contains(QStringLiteral("Interval=100")));
}

TEST_F(ClockDlgTest, CloseBoxEndsTheClock)
{
    CClockDlg dlg;
    const int nResult = RunModal(dlg, [&] { dlg.close(); });
    EXPECT_EQ(nResult, IDCANCEL);
}

TEST_F(ClockDlgTest, AbsurdTimerPeriodsBecomeTheDefaultAndAreWrittenBack)
{
    for (const char* pszStored : {"0", "-100", "1001", "2147483647"}) {
        WriteSettingsFile(QByteArray("[TIMER]\nInterval=") + pszStored + "\n");
        {
            CClockDlg dlg;
            ASSERT_TRUE(dlg.InitDialog());
            EXPECT_EQ(dlg.Interval(), 100) << pszStored;
            dlg.EndDialog(IDCANCEL);
        }
        EXPECT_TRUE(ReadSettingsFile().contains(QStringLiteral("Interval=100"))) << pszStored;
    }
    WriteSettingsFile("[TIMER]\nInterval=250\n");
    CClockDlg dlg;
    ASSERT_TRUE(dlg.InitDialog());
    EXPECT_EQ(dlg.Interval(), 250);
    dlg.EndDialog(IDCANCEL);
}

TEST_F(ClockDlgTest, SessionEndWritesTheSettingsAndKeepsTheWindowWorking)
{
    CClockDlg dlg;
    ASSERT_TRUE(dlg.InitDialog());
    dlg.OnEndSession(true);
    EXPECT_TRUE(ReadSettingsFile().contains(QStringLiteral("Interval=100")));
    EXPECT_TRUE(dlg.TimerRunning());
    EXPECT_FALSE(dlg.Face().PizzaImage().isNull());
    FakeClock::Set(2026, 12, 16, 10, 0, 1);
    dlg.OnTimer(1);
    EXPECT_EQ(dlg.Counters().nSecondChanges, 1);
    dlg.EndDialog(IDCANCEL);
}

} // namespace
