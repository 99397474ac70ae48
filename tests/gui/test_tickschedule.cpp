// test_tickschedule.cpp - when the clock wakes: at rest just after each new
// second, every timer period while a ring counts down or the round window is
// dragged, and a step of the wall clock followed at the next wake-up.
#include "alarmclock.h"

#include "base/snapshot.h"
#include "base/tickschedule.h"
#include "face/core/handgeometry.h"
#include "platform/clientarea.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

using namespace alarmtest;

class TickScheduleTest : public AlarmClockTest
{
protected:
    // The clock with its timer running, but the test delivers every wake-up.
    CClockDlg& OpenRunningClock(int nHour, int nMinute, int nSecond, int nMillisecond)
    {
        m_clock.SetTime(2026, 12, 16, nHour, nMinute, nSecond, nMillisecond);
        m_pClock = &NewClock();
        m_pDlg = &m_pClock->window;
        m_pClock->Start();
        return *m_pDlg;
    }

    // A wake-up after the armed delay, as the timer would deliver it.
    void WakeUp()
    {
        m_clock.Advance(Armed());
        m_pClock->controller.Tick();
    }

    int Armed() const { return m_pClock->controller.ArmedDelay(); }
};

TEST_F(TickScheduleTest, AtRestEachWakeUpIsJustAfterTheNextSecond)
{
    OpenRunningClock(10, 0, 0, 300);
    EXPECT_EQ(Armed(), 700 + kSecondMargin);
    for (int i = 0; i < 5; ++i) {
        WakeUp();
        EXPECT_EQ(FakeClock::now.nMillisecond, kSecondMargin);
        EXPECT_EQ(Armed(), 1000) << "wake-up " << i;
    }
    // One face update and one check pass per wake-up, each on a new second.
    EXPECT_EQ(m_pClock->controller.Counters().nTicks, 5);
    EXPECT_EQ(m_pClock->controller.Counters().nSecondChanges, 5);
    EXPECT_EQ(m_pClock->controller.Snapshot().Second(), 5);
    // A wake-up that comes early finds the old second and aims at the new one.
    m_clock.SetTime(2026, 12, 16, 10, 0, 5, 999);
    m_pClock->controller.Tick();
    EXPECT_EQ(Armed(), 1 + kSecondMargin);
    EXPECT_EQ(m_pClock->controller.Counters().nSecondChanges, 5);
}

TEST_F(TickScheduleTest, ARingTicksSixteenTimesAtTheIntervalAndThenTheClockRests)
{
    CClockDlg& dlg = OpenRunningClock(7, 29, 59, 500);
    SetAlarm(0, Daily(7, 30));
    WakeUp(); // 07:30:00.002: the alarm fires and its ring starts
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 1500);
    EXPECT_EQ(Armed(), 100);
    std::string strBlink;
    int nTicks = 1;
    while (m_pClock->controller.Ring(RingKind::Alarm) > 0) {
        ASSERT_EQ(Armed(), 100) << "tick " << nTicks;
        WakeUp();
        ++nTicks;
        strBlink += dlg.Indicator().Icon(RingKind::Alarm)->pixmap().toImage() == dlg.Indicator().OffBitmap().toImage() ? '.' : '#';
    }
    EXPECT_EQ(nTicks, 16);
    EXPECT_NE(strBlink.find('.'), std::string::npos) << "the icon blinks: " << strBlink;
    // At rest again: the next wake-up is the next second, 07:30:02.002.
    EXPECT_EQ(FakeClock::now.nSecond, 1);
    EXPECT_EQ(Armed(), 1000 - FakeClock::now.nMillisecond + kSecondMargin);
    WakeUp();
    EXPECT_EQ(FakeClock::now.nSecond, 2);
    EXPECT_EQ(FakeClock::now.nMillisecond, kSecondMargin);
}

TEST_F(TickScheduleTest, ADragOfTheRoundWindowTicksAtTheIntervalUntilRelease)
{
    CClockDlg& dlg = OpenRunningClock(10, 0, 0, 0);
    DisplayOptions round = m_pClock->state.options.Values();
    round.bRound = true;
    m_pClock->state.options.Set(round);
    EXPECT_EQ(Armed(), 1000 + kSecondMargin);
    QTest::mousePress(dlg.Client(), Qt::LeftButton, {}, QPoint(170, 170));
    EXPECT_TRUE(dlg.Placement().IsDragging());
    EXPECT_EQ(Armed(), 100);
    WakeUp();
    EXPECT_EQ(Armed(), 100);
    QTest::mouseRelease(dlg.Client(), Qt::LeftButton, {}, QPoint(170, 170));
    EXPECT_FALSE(dlg.Placement().IsDragging());
    EXPECT_EQ(Armed(), 1000 - FakeClock::now.nMillisecond + kSecondMargin);
}

// The popup menu takes the pointer in the middle of a drag, so the window never
// hears of the release: the drag ends as the menu opens, from the mouse or the
// keyboard, and the clock is back at rest once it has closed.
TEST_F(TickScheduleTest, APopupMenuOpenedDuringADragEndsTheDrag)
{
    CClockDlg& dlg = OpenRunningClock(10, 0, 0, 0);
    DisplayOptions round = m_pClock->state.options.Values();
    round.bRound = true;
    m_pClock->state.options.Set(round);
    for (const bool bByKeys : {false, true}) {
        SCOPED_TRACE(bByKeys ? "Shift+F10" : "right button");
        QTest::mousePress(dlg.Client(), Qt::LeftButton, {}, QPoint(170, 170));
        ASSERT_TRUE(dlg.Placement().IsDragging());
        ASSERT_EQ(Armed(), 100);
        bool bDraggingInMenu = true;
        QTimer::singleShot(0, [&] {
            bDraggingInMenu = dlg.Placement().IsDragging();
            if (QWidget* pMenu = QApplication::activePopupWidget())
                pMenu->close();
        });
        if (bByKeys)
            QTest::keyClick(&dlg, Qt::Key_F10, Qt::ShiftModifier);
        else
            QTest::mousePress(dlg.Client(), Qt::RightButton, {}, QPoint(170, 170));
        EXPECT_FALSE(bDraggingInMenu);
        EXPECT_FALSE(dlg.Placement().IsDragging());
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        const QPoint at = dlg.pos();
        WakeUp();
        EXPECT_EQ(dlg.pos(), at);
        EXPECT_EQ(Armed(), 1000 - FakeClock::now.nMillisecond + kSecondMargin);
        QTest::mouseRelease(dlg.Client(), Qt::LeftButton, {}, QPoint(170, 170));
    }
}

TEST_F(TickScheduleTest, AStepOfTheWallClockIsFollowedAtTheNextWakeUp)
{
    CClockDlg& dlg = OpenRunningClock(10, 0, 0, 0);
    SetAlarm(3, Daily(10, 5));
    // Forward: the clock is set five minutes ahead between two wake-ups.
    m_clock.SetTime(2026, 12, 16, 10, 5, 0, 600);
    m_pClock->controller.Tick();
    EXPECT_EQ(dlg.Face().Hands()[kMinuteHand][1], HandEnds(10, 5, 0)[kMinuteHand]) << "the face shows the new time";
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 1500) << "the check pass saw 10:05";
    EXPECT_EQ(Armed(), 100);
    // Backward, at rest: an hour back.
    for (int i = 0; i < 16; ++i)
        WakeUp();
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 0);
    m_clock.SetTime(2026, 12, 16, 9, 5, 0, 250);
    m_pClock->controller.Tick();
    EXPECT_EQ(dlg.Face().Hands()[kHourHand][1], HandEnds(9, 5, 0)[kHourHand]);
    EXPECT_EQ(Armed(), 750 + kSecondMargin);
}

} // namespace
