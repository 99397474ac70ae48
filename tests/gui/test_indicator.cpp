// test_indicator.cpp - the next-alarm indicator: chime and alarm icons and the
// two text lines under the alarm icon, read back from the rendered client image.
#include "alarmclock.h"

#include "base/snapshot.h"
#include "platform/clientarea.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

using namespace alarmtest;

constexpr QRect kUpperLine(QPoint(286, 42), QPoint(334, 58));
constexpr QRect kLowerLine(QPoint(286, 55), QPoint(334, 71));
const QString kBlank = QStringLiteral("           ");

QImage Crop(const QImage& image, const QRect& rect) { return image.copy(rect).convertToFormat(QImage::Format_RGB32); }

int WhitePixels(const QImage& image, const QRect& rect)
{
    int nCount = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            nCount += (image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    return nCount;
}

// How a line must look: the text white in the small font on its own black box
// (its advance wide, the font's ascent plus descent high), centred at the top of
// the line's rectangle and cut off at the rectangle's edges. Outside the box the
// face shows, so the picture covers the box only.
QImage ExpectedLine(const QFont& font, const QString& text, const QRect& rect, QRect* pBox)
{
    QFont exact(font);
    exact.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(exact);
    const int nAdvance = metrics.horizontalAdvance(text);
    const int x = (rect.width() - nAdvance) / 2;
    *pBox = QRect(rect.left() + x, rect.top(), nAdvance, metrics.ascent() + metrics.descent()).intersected(rect);
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(exact);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(x, metrics.ascent()), text);
    painter.end();
    return image.copy(pBox->translated(-rect.topLeft()));
}

// The pixels of a small image as text, for failure messages: '#' white, '.' black.
std::string Picture(const QImage& image)
{
    std::string text = "\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y) & 0xFFFFFF;
            text += rgb == 0xFFFFFF ? '#' : rgb == 0 ? '.' : '?';
        }
        text += '\n';
    }
    return text;
}

bool SameImage(const QPixmap& shown, const QPixmap& expected)
{
    return !expected.isNull() && shown.toImage().convertToFormat(QImage::Format_RGB32)
                                     == expected.toImage().convertToFormat(QImage::Format_RGB32);
}

struct IndicatorCase
{
    friend void PrintTo(const IndicatorCase& c, std::ostream* pOut) { *pOut << c.pszName; }

    const char* pszName;
    std::vector<AlarmSettings> alarms; // enabled, from index 0
    const char* pszUpper;              // nullptr: the blank line
    const char* pszLower;
    bool bAlarmIcon;
};

class IndicatorTest : public AlarmClockTest
{
protected:
    void SetUp() override
    {
        AlarmClockTest::SetUp();
        if (QImage(QStringLiteral(":/bitmap/301.bmp")).isNull())
            GTEST_SKIP() << "the indicator artwork is not built in";
    }

    // Friday 10 December 1999, noon.
    CClockDlg& OpenOnFriday(int nHour = 12, int nMinute = 0, int nSecond = 0)
    {
        m_clock.SetTime(1999, 12, 10, nHour, nMinute, nSecond);
        return OpenAlarmClock();
    }

    // Ticks until the snapshot reads the given time of day.
    void TickUntil(int nHour, int nMinute, int nSecond)
    {
        const ClockSnapshot& now = m_pClock->controller.Snapshot();
        for (int i = 0; i < 100000 && !(now.Hour() == nHour && now.Minute() == nMinute && now.Second() == nSecond); ++i)
            Tick();
        ASSERT_EQ((std::array {now.Hour(), now.Minute(), now.Second()}), (std::array {nHour, nMinute, nSecond}));
    }

    void ExpectLines(const QString& strUpper, const QString& strLower)
    {
        const QImage& image = m_pDlg->ClientImage();
        QRect upperBox;
        QRect lowerBox;
        const QImage upper = ExpectedLine(m_pDlg->Indicator().SmallFont(), strUpper, kUpperLine, &upperBox);
        const QImage lower = ExpectedLine(m_pDlg->Indicator().SmallFont(), strLower, kLowerLine, &lowerBox);
        // The rectangles overlap by four rows, where the lower text, drawn last, shows.
        const QRect upperOnly = upperBox.intersected(QRect(0, 0, image.width(), kLowerLine.top()));
        const QImage upperShown = upper.copy(upperOnly.translated(-upperBox.topLeft()));
        EXPECT_TRUE(Crop(image, upperOnly) == upperShown)
            << "upper line should read \"" << strUpper.toStdString() << "\":" << Picture(upperShown)
            << "shows:" << Picture(Crop(image, upperOnly));
        EXPECT_TRUE(Crop(image, lowerBox) == lower) << "lower line should read \"" << strLower.toStdString()
                                                    << "\":" << Picture(lower) << "shows:" << Picture(Crop(image, lowerBox));
    }
};

class IndicatorExamples : public IndicatorTest, public ::testing::WithParamInterface<IndicatorCase>
{
};

TEST_P(IndicatorExamples, ShowTheNextAlarmsTimeAndDate)
{
    const IndicatorCase& example = GetParam();
    CClockDlg& dlg = OpenOnFriday();
    for (std::size_t i = 0; i < example.alarms.size(); ++i)
        SetAlarm(static_cast<int>(i), example.alarms[i]); // the indicator follows each
    dlg.DrawClockFace(true); // and the window's first paint shows it

    ExpectLines(example.pszUpper ? QString::fromLatin1(example.pszUpper) : kBlank,
                example.pszLower ? QString::fromLatin1(example.pszLower) : kBlank);
    EXPECT_TRUE(SameImage(dlg.Indicator().Icon(RingKind::Alarm)->pixmap(), example.bAlarmIcon ? dlg.Indicator().AlarmOnBitmap() : dlg.Indicator().OffBitmap()));
}

INSTANTIATE_TEST_SUITE_P(
    Friday10December1999, IndicatorExamples,
    ::testing::Values(
        IndicatorCase {"None", {}, nullptr, nullptr, false},
        IndicatorCase {"TodayAt2115", {Daily(21, 15)}, "21:15", nullptr, true},
        IndicatorCase {"DailyAfterTodays0700", {Daily(7, 0)}, "07:00", "12/11", true},
        IndicatorCase {"OneTimeOn24December", {OneTime(1999, 12, 24, 18, 0)}, "18:00", "12/24", true},
        IndicatorCase {"OneTimeOn1March2001", {OneTime(2001, 3, 1, 9, 0)}, "03/01", "2001", true},
        // 2000 is a leap year: 8 December 2000 is 364 days away, the 9th 365.
        IndicatorCase {"In364Days", {OneTime(2000, 12, 8, 6, 30)}, "06:30", "12/08", true},
        IndicatorCase {"In365Days", {OneTime(2000, 12, 9, 6, 30)}, "12/09", "2000", true},
        IndicatorCase {"PassedOneTime", {OneTime(1999, 12, 10, 8, 0)}, nullptr, nullptr, false},
        IndicatorCase {"NearestOfSeveral", {OneTime(1999, 12, 24, 18, 0), Daily(7, 0), Daily(6, 0)}, "06:00", "12/11",
                       true}),
    [](const auto& testInfo) { return std::string(testInfo.param.pszName); });

TEST_F(IndicatorTest, ChimeIconFollowsTheChimeMode)
{
    CClockDlg& dlg = OpenOnFriday();
    for (const int nMode : {0, 1, 2, 3, 0}) {
        Schedule().SetChimes(nMode, false);
        EXPECT_TRUE(SameImage(dlg.Indicator().Icon(RingKind::Chime)->pixmap(), nMode > 0 ? dlg.Indicator().ChimeOnBitmap() : dlg.Indicator().OffBitmap()))
            << "chime mode " << nMode;
        // No alarm: the alarm icon stays black whatever the chimes do.
        EXPECT_TRUE(SameImage(dlg.Indicator().Icon(RingKind::Alarm)->pixmap(), dlg.Indicator().OffBitmap()));
    }
}

TEST_F(IndicatorTest, IconsSitInTheUpperCorners)
{
    CClockDlg& dlg = OpenOnFriday();
    EXPECT_EQ(dlg.Indicator().Icon(RingKind::Alarm)->geometry(), QRect(302, 24, 16, 16));
    EXPECT_EQ(dlg.Indicator().Icon(RingKind::Chime)->geometry(), QRect(23, 24, 16, 16));
    EXPECT_EQ(dlg.Indicator().Icon(RingKind::Alarm)->parentWidget(), dlg.Client());
}

TEST_F(IndicatorTest, BlankLinesCoverTheDateDrawnBefore)
{
    CClockDlg& dlg = OpenOnFriday();
    SetAlarm(0, OneTime(2001, 3, 1, 9, 0));
    ASSERT_GT(WhitePixels(dlg.ClientImage(), kUpperLine), 0);
    ASSERT_GT(WhitePixels(dlg.ClientImage(), kLowerLine), 0);

    CAlarm off = Alarm(0);
    off.Enabled = false;
    Schedule().SetAlarm(0, off);
    EXPECT_EQ(WhitePixels(dlg.ClientImage(), kUpperLine), 0);
    EXPECT_EQ(WhitePixels(dlg.ClientImage(), kLowerLine), 0);
}

TEST_F(IndicatorTest, DrawsNothingOutsideItsTwoRectangles)
{
    CClockDlg& dlg = OpenOnFriday();
    QImage& image = dlg.ClientImage();
    image.fill(qRgb(0, 0, 255));
    const QImage before = image.copy();
    SetAlarm(0, OneTime(2001, 3, 1, 9, 0));

    const QRegion lines = QRegion(kUpperLine) + QRegion(kLowerLine);
    bool bChangedInside = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool bChanged = image.pixel(x, y) != before.pixel(x, y);
            if (lines.contains(QPoint(x, y)))
                bChangedInside |= bChanged;
            else
                ASSERT_FALSE(bChanged) << "pixel " << x << "," << y << " outside the text lines";
        }
    EXPECT_TRUE(bChangedInside);
    // The text boxes are black; what they do not cover keeps the face's pixels.
    EXPECT_EQ(image.pixel(kUpperLine.left(), kUpperLine.top()) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(IndicatorTest, FullRepaintOfTheFaceBringsTheLinesBack)
{
    CClockDlg& dlg = OpenOnFriday();
    SetAlarm(0, OneTime(1999, 12, 24, 18, 0));
    dlg.DrawClockFace(1);
    ExpectLines(QStringLiteral("18:00"), QStringLiteral("12/24"));
}

TEST_F(IndicatorTest, AtMidnightTheDateLineTurnsBlankWhenTheAlarmBecomesTodays)
{
    OpenOnFriday(23, 59, 59);
    SetAlarm(0, Daily(7, 0));
    ExpectLines(QStringLiteral("07:00"), QStringLiteral("12/11"));
    m_clock.SetTime(1999, 12, 10, 23, 59, 59, 950);
    Tick(); // 00:00:00.050 on Saturday
    ASSERT_EQ(m_pClock->controller.Snapshot().Now().nDay, 11);
    ExpectLines(QStringLiteral("07:00"), kBlank);
}

} // namespace

// ----- steps of the wall clock ---------------------------------------------

namespace {

// The clock moves to another time between two ticks.
void JumpTo(TickDriver& clock, int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond)
{
    clock.SetTime(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    clock.Advance(-100); // the next tick lands on that second
}

} // namespace

// A suspend over an alarm's minute: at the wake-up it rings once, late, with
// its usual window, and the lines move on to its next time.
TEST_F(IndicatorTest, AnAlarmSkippedBySuspendRingsAtTheWakeUp)
{
    OpenOnFriday(7, 0, 0);
    SetAlarm(0, Daily(7, 30, "Tea"));
    Tick(3);
    ExpectLines(QStringLiteral("07:30"), kBlank);

    JumpTo(m_clock, 1999, 12, 10, 9, 15, 20);
    Tick();
    EXPECT_GT(m_pClock->controller.Ring(RingKind::Alarm), 0);
    const QList<CAlarmPopupDlg*> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups.front()->windowTitle(), QStringLiteral("Alarm - TONDORA"));
    EXPECT_EQ(popups.front()->TimeLine(), QStringLiteral("Daily 07:30"));
    EXPECT_EQ(popups.front()->Message(), QStringLiteral("Tea"));
    Tick(20); // the ring runs down and gives the lines back
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 0);
    ExpectLines(QStringLiteral("07:30"), QStringLiteral("12/11"));

    // The clock runs on: nothing rings again.
    Tick(600);
    EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 0);
}

// After a step back the lines show the alarm that will ring next: today's
// when it has not rung, tomorrow's when the step went back over its ring.
TEST_F(IndicatorTest, AfterAStepBackTheLinesShowTheAlarmThatRingsNext)
{
    struct Time
    {
        int nHour, nMinute, nSecond;
    };
    const struct
    {
        const char* pszName;
        Time open, step, back; // the clock starts, ticks to `step`, then steps back
        bool bRingsAgain;
    } cases[] = {
        {"3 s back just after the ring", {7, 29, 58}, {7, 30, 1}, {7, 29, 58}, false},
        {"half an hour back after the ring", {7, 29, 58}, {8, 0, 5}, {7, 0, 5}, false},
        {"back before an alarm that has not rung", {7, 59, 58}, {8, 0, 5}, {7, 20, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        CloseClock();
        FlushDeletes();
        OpenOnFriday(c.open.nHour, c.open.nMinute, c.open.nSecond);
        SetAlarm(0, Daily(7, 30));
        TickUntil(c.step.nHour, c.step.nMinute, c.step.nSecond);
        JumpTo(m_clock, 1999, 12, 10, c.back.nHour, c.back.nMinute, c.back.nSecond);
        Tick();
        ExpectLines(QStringLiteral("07:30"), c.bRingsAgain ? kBlank : QStringLiteral("12/11"));
        // Through 07:30:00 once more (the first ring has long run down): it
        // rings only if it has not rung.
        Tick(20);
        ASSERT_EQ(m_pClock->controller.Ring(RingKind::Alarm), 0);
        TickUntil(7, 30, 1);
        EXPECT_EQ(m_pClock->controller.Ring(RingKind::Alarm) > 0, c.bRingsAgain);
    }
}

namespace {

using namespace alarmtest;

// A snoozed ring is a pending alarm: the lines show it while it is the next,
// and move on once it has rung.
TEST_F(IndicatorTest, ASnoozedRingShowsWhenItIsTheNextAlarm)
{
    OpenOnFriday(7, 29, 58);
    SetRingUntilAnswered(true);
    SetAlarm(0, Daily(7, 30, "Tea"));
    SetAlarm(1, Daily(9, 0));
    TickUntil(7, 30, 0);
    ASSERT_EQ(OpenPopups().size(), 1);
    Tick(20); // the ring's blinking runs down
    ExpectLines(QStringLiteral("09:00"), kBlank);

    // Pressed two seconds into the ring: it rings again at 07:40:02.
    QTest::mouseClick(OpenPopups().front()->SnoozeButton(), Qt::LeftButton);
    ExpectLines(QStringLiteral("07:40"), kBlank);

    TickUntil(7, 40, 1);
    EXPECT_TRUE(OpenPopups().isEmpty());
    TickUntil(7, 40, 2);
    ASSERT_EQ(OpenPopups().size(), 1);
    Tick(20);
    ExpectLines(QStringLiteral("09:00"), kBlank);

    // Snoozed close to midnight: its date shows.
    SetAlarm(1, Daily(23, 55, "Late"));
    OpenPopups().front()->close();
    JumpTo(m_clock, 1999, 12, 10, 23, 54, 59);
    TickUntil(23, 55, 0);
    ASSERT_EQ(OpenPopups().size(), 1);
    QTest::mouseClick(OpenPopups().front()->SnoozeButton(), Qt::LeftButton);
    ExpectLines(QStringLiteral("00:05"), QStringLiteral("12/11"));
}

} // namespace


namespace {

using namespace alarmtest;

// A running timer takes the alarm's place while it rings first: the hourglass
// over its time left, counting down each second in the clock's ticks; an
// alarm before it keeps its place until it has rung.
TEST_F(IndicatorTest, ATimerShowsItsTimeLeftCountingDownWhileItRingsFirst)
{
    CClockDlg& dlg = OpenOnFriday(7, 30, 0);
    SetAlarm(0, Daily(7, 35, "Walk"));
    m_pClock->commands.StartTimer(600, "Tea"); // 07:40:00
    ExpectLines(QStringLiteral("07:35"), kBlank);
    EXPECT_TRUE(SameImage(dlg.Indicator().Icon(RingKind::Alarm)->pixmap(), dlg.Indicator().AlarmOnBitmap()));

    TickUntil(7, 35, 0);
    Tick(20); // the alarm's ring runs down
    TickUntil(7, 36, 0);
    ExpectLines(QStringLiteral("04:00"), kBlank);
    EXPECT_TRUE(SameImage(dlg.Indicator().Icon(RingKind::Alarm)->pixmap(), dlg.Indicator().TimerOnBitmap()));
    EXPECT_EQ(dlg.Indicator().Icon(RingKind::Alarm)->accessibleName(), QStringLiteral("Timer running"));
    TickUntil(7, 36, 1);
    ExpectLines(QStringLiteral("03:59"), kBlank);
    TickUntil(7, 39, 59);
    ExpectLines(QStringLiteral("00:01"), kBlank);

    // Its ring blinks the alarm icon; then tomorrow's alarm is the next.
    TickUntil(7, 40, 0);
    ASSERT_NE(m_pClock->firer.TimerPopup(), nullptr);
    Tick(20);
    ExpectLines(QStringLiteral("07:35"), QStringLiteral("12/11"));
    EXPECT_TRUE(SameImage(dlg.Indicator().Icon(RingKind::Alarm)->pixmap(), dlg.Indicator().AlarmOnBitmap()));
}

// A narrower time left leaves nothing of a wider one ("100:00", "99:59"),
// and the alarm's time nothing of the timer's.
TEST_F(IndicatorTest, TheTimersLineLeavesNothingOfAWiderOne)
{
    CClockDlg& dlg = OpenOnFriday(7, 0, 0);
    SetAlarm(0, Daily(9, 0));
    m_pClock->commands.StartTimer(6000, "Tea");
    ExpectLines(QStringLiteral("100:00"), kBlank);
    const auto whiteOutsideText = [&](const QString& text) {
        QRect box;
        ExpectedLine(dlg.Indicator().SmallFont(), text, kUpperLine, &box);
        const QRect upperOnly(kUpperLine.left(), kUpperLine.top(), kUpperLine.width(), kLowerLine.top() - kUpperLine.top());
        return WhitePixels(dlg.ClientImage(), upperOnly) - WhitePixels(dlg.ClientImage(), box.intersected(upperOnly));
    };
    TickUntil(7, 0, 1);
    ExpectLines(QStringLiteral("99:59"), kBlank);
    EXPECT_EQ(whiteOutsideText(QStringLiteral("99:59")), 0);
    m_pClock->commands.StopTimer();
    ExpectLines(QStringLiteral("09:00"), kBlank);
    EXPECT_EQ(whiteOutsideText(QStringLiteral("09:00")), 0);
}

} // namespace
