// test_facerenderer.cpp - the face renderer and the alarm indicator on their own,
// drawing into bare images, with no main window anywhere.
#include "support/testenv.h"

#include "alarm/alarmindicator.h"
#include "clock/core/clockticker.h"
#include "alarm/core/alarm.h"
#include "face/core/handgeometry.h"
#include "face/core/randomgen.h"
#include "face/facerenderer.h"
#include "face/pizzaimage.h"

#include <QLabel>
#include <QRegion>
#include <QWidget>

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlue = qRgb(0, 0, 255);

QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xff000000u; }

class FaceRendererTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (QImage(QStringLiteral(":/bitmap/16.bmp")).isNull())
            GTEST_SKIP() << "the pizza artwork is not built in";
        m_target.fill(Qt::black);
    }

    static FaceContent At(int nHour, int nMinute, int nSecond)
    {
        FaceContent content;
        content.nHour = nHour;
        content.nMinute = nMinute;
        content.nSecond = nSecond;
        content.bShadow = true;
        content.bPrice = true;
        content.strName = QStringLiteral("Dominant Deluxe");
        content.dPrice = 19.25;
        return content;
    }

    FaceRenderer m_face;
    QImage m_target {340, 365, QImage::Format_RGB32};
};

TEST_F(FaceRendererTest, DrawsTheWholeFaceIntoABareImage)
{
    ToppingFlags aTopping {};
    aTopping[4] = 1;
    m_face.Random().Seed(3);
    m_face.ComposePizzaImage(aTopping);
    EXPECT_EQ(m_face.FaceWidth(), 340);
    EXPECT_EQ(m_face.FaceHeight(), 332);
    EXPECT_EQ(m_face.DrawClockFace(m_target, true, At(15, 0, 15)), std::vector<Rect>({Rect {0, 0, 340, 365}}));
    // 15:00:15: the hour hand to (238, 170), the second hand to (270, 170).
    EXPECT_EQ(Pixel(m_target, 200, 170), kBlue);
    EXPECT_EQ(Pixel(m_target, 230, 168), kWhite);
    EXPECT_EQ(m_face.Hands()[kSecondHand][1], (Point {270, 170}));
    // Outside the hands and the cap the pizza shows as composed.
    EXPECT_EQ(Pixel(m_target, 60, 60), Pixel(m_face.PizzaImage(), 60, 60));
}

TEST_F(FaceRendererTest, ATickHandsBackOnlyTheBoxesOfMovedHandsAndTheBandWhenItChanged)
{
    m_face.ComposePizzaImage(ToppingFlags {});
    m_face.DrawClockFace(m_target, true, At(8, 5, 10));
    // The second hand moved; name and price are as they were.
    const std::vector<Rect> boxes = m_face.DrawClockFace(m_target, false, At(8, 5, 11));
    EXPECT_EQ(boxes.size(), 4u);
    for (const Rect& box : boxes)
        EXPECT_LT(box.bottom, 332) << "the band is not sent again";
    // Another pizza: the band goes out too.
    FaceContent other = At(8, 5, 12);
    other.strName = QStringLiteral("Fresh Vegi");
    const std::vector<Rect> withBand = m_face.DrawClockFace(m_target, false, other);
    EXPECT_EQ(withBand.front(), (Rect {0, 332, 340, 365}));
    // Nothing to draw into: nothing to send.
    QImage none;
    EXPECT_TRUE(m_face.DrawClockFace(none, false, At(8, 5, 13)).empty());
}

TEST_F(FaceRendererTest, TheSameSeedComposesTheSamePizza)
{
    ToppingFlags aTopping {};
    aTopping.fill(1);
    m_face.Random().Seed(42);
    m_face.ComposePizzaImage(aTopping);
    const QImage first = m_face.PizzaImage().copy();
    m_face.Random().Seed(42);
    m_face.ComposePizzaImage(aTopping);
    EXPECT_TRUE(m_face.PizzaImage() == first);
    m_face.ComposePizzaImage(aTopping);
    EXPECT_FALSE(m_face.PizzaImage() == first) << "the generator carries on";
}

// At a device pixel ratio of 2 the face is drawn at the device's resolution:
// the pizza from its larger picture, hands and text smooth, widths doubled.
class FaceAtRatioTwoTest : public FaceRendererTest
{
protected:
    void SetUp() override
    {
        FaceRendererTest::SetUp();
        if (QImage(QStringLiteral(":/bitmap/16@2x.png")).isNull())
            GTEST_SKIP() << "the larger artwork is not built in";
        m_face.SetDevicePixelRatio(2.0);
        m_target = QImage(680, 730, QImage::Format_RGB32);
        m_target.setDevicePixelRatio(2.0);
        m_target.fill(Qt::black);
    }
};

// The share of the 2 x 2 blocks (on the even grid) inside the pizza whose four
// pixels are one colour: 1 for a picture drawn at half the size and doubled.
double EqualBlockShare(const QImage& image)
{
    int nBlocks = 0, nEqual = 0;
    for (int y = 2 * 100; y < 2 * 240; y += 2)
        for (int x = 2 * 100; x < 2 * 240; x += 2) {
            const QRgb p = image.pixel(x, y);
            ++nBlocks;
            nEqual += (image.pixel(x + 1, y) == p && image.pixel(x, y + 1) == p && image.pixel(x + 1, y + 1) == p) ? 1 : 0;
        }
    return static_cast<double>(nEqual) / nBlocks;
}

TEST_F(FaceAtRatioTwoTest, ThePizzaShowsItsOwnDetailNotDoubledPixels)
{
    ToppingFlags aTopping {};
    for (const int t : {0, 2, 4, 11})
        aTopping[static_cast<std::size_t>(t)] = 1;
    m_face.Random().Seed(7);
    m_face.ComposePizzaImage(aTopping);
    const QImage& pizza = m_face.PizzaImage();
    EXPECT_EQ(pizza.size(), QSize(680, 664));
    EXPECT_EQ(pizza.devicePixelRatio(), 2.0);
    const QImage doubled = CachedBitmap(kPizzaBitmap, BitmapForm::Pixels).scaled(680, 664);
    EXPECT_GT(EqualBlockShare(doubled), 0.95);
    EXPECT_LT(EqualBlockShare(pizza), 0.2);
}

TEST_F(FaceAtRatioTwoTest, HandsAreSmoothAndTheSecondHandIsTwoDevicePixelsWide)
{
    m_face.ComposePizzaImage(ToppingFlags {});
    FaceContent content = At(9, 0, 30); // the second hand straight down
    content.bShadow = false;
    m_face.DrawClockFace(m_target, true, content);
    // Across the second hand, 50 logical pixels below the centre: pure blue
    // exactly two device pixels wide.
    const int y = 2 * 220;
    int nBlue = 0;
    for (int x = 2 * 160; x < 2 * 180; ++x)
        nBlue += (m_target.pixel(x, y) & 0xFFFFFF) == 0x0000FF ? 1 : 0;
    EXPECT_EQ(nBlue, 2);
    // Across the sloping hour hand at 10:10, shadows off: drawn without
    // antialiasing every pixel would be pure white or the pizza beneath; its
    // edges blend the two.
    content = At(10, 10, 30);
    content.bShadow = false;
    m_face.DrawClockFace(m_target, true, content);
    const Point end = HandEnds(10, 10, 30)[kHourHand];
    const int yMid = 170 + end.y, xMid = 170 + end.x; // twice the midpoint: device pixels
    int nBlended = 0;
    for (int x = xMid - 12; x <= xMid + 12; ++x) {
        const QRgb shown = m_target.pixel(x, yMid) & 0xFFFFFF;
        const QRgb pizza = m_face.PizzaImage().pixel(x, yMid) & 0xFFFFFF;
        nBlended += (shown != 0xFFFFFF && shown != pizza) ? 1 : 0;
    }
    EXPECT_GT(nBlended, 0) << "the hand's edges are antialiased";
}

TEST_F(FaceAtRatioTwoTest, ATickChangesNothingOutsideTheStripsOfMovedHands)
{
    m_face.ComposePizzaImage(ToppingFlags {});
    m_face.DrawClockFace(m_target, true, At(8, 5, 10));
    const QImage before = m_target.copy();
    const std::vector<Rect> boxes = m_face.DrawClockFace(m_target, false, At(8, 5, 11));
    ASSERT_EQ(boxes.size(), 4u);
    QRegion changed;
    for (const QRect& area : m_face.ChangedAreas())
        changed += QRect(2 * area.x(), 2 * area.y(), 2 * area.width(), 2 * area.height());
    for (int y = 0; y < m_target.height(); ++y)
        for (int x = 0; x < m_target.width(); ++x)
            if (!changed.contains(QPoint(x, y))) {
                ASSERT_EQ(m_target.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
}

// What a tick leaves on the screen is what a full repaint at the new time
// draws, pixel for pixel: with shadows, with the digital time, in the round
// window, and across the hour hand's move at a minute's turn.
TEST_F(FaceAtRatioTwoTest, ATickLeavesTheFaceAFullRepaintDraws)
{
    struct Step
    {
        FaceContent from, to;
    };
    FaceContent digital = At(8, 5, 10), digitalNext = At(8, 5, 11);
    digital.bDigital = digitalNext.bDigital = true;
    FaceContent round = At(3, 40, 59), roundNext = At(3, 41, 0);
    round.bRound = roundNext.bRound = true;
    const Step steps[] = {{At(8, 5, 10), At(8, 5, 11)}, {digital, digitalNext}, {round, roundNext}, {At(11, 59, 59), At(12, 0, 0)}};
    m_face.ComposePizzaImage(ToppingFlags {});
    for (const Step& step : steps) {
        m_face.DrawClockFace(m_target, true, step.from);
        m_face.DrawClockFace(m_target, false, step.to);
        QImage whole(m_target.size(), QImage::Format_RGB32);
        whole.setDevicePixelRatio(2.0);
        whole.fill(Qt::black);
        m_face.DrawClockFace(whole, true, step.to);
        EXPECT_TRUE(m_target == whole) << step.to.nHour << ":" << step.to.nMinute << ":" << step.to.nSecond;
    }
}

TEST_F(FaceAtRatioTwoTest, AFractionalRatioScalesTheLargerPicturesDown)
{
    m_face.SetDevicePixelRatio(1.5);
    m_face.ComposePizzaImage(ToppingFlags {});
    EXPECT_EQ(m_face.PizzaImage().size(), QSize(510, 498));
    EXPECT_EQ(m_face.PizzaImage().devicePixelRatio(), 1.5);
}

TEST_F(FaceAtRatioTwoTest, ANewRatioKeepsTheToppingsWhereTheyWere)
{
    ToppingFlags aTopping {};
    aTopping[4] = 1;
    m_face.Random().Seed(11);
    m_face.ComposePizzaImage(aTopping);
    const QImage atTwo = m_face.PizzaImage().copy();
    const std::uint32_t nAfter = m_face.Random().State();
    m_face.SetDevicePixelRatio(1.0);
    m_face.SetDevicePixelRatio(2.0);
    EXPECT_TRUE(m_face.PizzaImage() == atTwo);
    EXPECT_EQ(m_face.Random().State(), nAfter) << "the random sequence is left where it stood";
}

class AlarmIndicatorTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        if (QImage(QStringLiteral(":/bitmap/301.bmp")).isNull())
            GTEST_SKIP() << "the indicator artwork is not built in";
        m_indicator.CreateIcons(&m_client);
        m_indicator.LoadBitmaps();
        m_target.fill(Qt::black);
    }

    static bool Shows(const QLabel* pIcon, const QPixmap& bitmap)
    {
        return pIcon->pixmap().toImage() == bitmap.toImage();
    }

    QWidget m_client;
    AlarmIndicator m_indicator;
    QImage m_target {340, 365, QImage::Format_RGB32};
    AlarmTable m_table;
};

TEST_F(AlarmIndicatorTest, ShowsTheNextAlarmAndTheChimeModeWithoutAWindow)
{
    const DateTime friday {1999, 12, 10, 12, 0, 0};
    const auto none = m_indicator.UpdateAlarmIndicator(m_target, Instant {friday}, m_table);
    EXPECT_EQ(none[0], (Rect {286, 42, 335, 59}));
    EXPECT_TRUE(Shows(m_indicator.Icon(RingKind::Alarm), m_indicator.OffBitmap()));
    EXPECT_TRUE(Shows(m_indicator.Icon(RingKind::Chime), m_indicator.OffBitmap()));

    AlarmSettings daily;
    daily.Frequency = kFreqDaily;
    daily.Hour = 7;
    m_table.Alarms()[5].SetSettings(daily);
    m_table.Alarms()[5].Enabled = true;
    m_table.SetChimes(2, false);
    m_indicator.UpdateAlarmIndicator(m_target, Instant {friday}, m_table);
    EXPECT_TRUE(Shows(m_indicator.Icon(RingKind::Alarm), m_indicator.AlarmOnBitmap()));
    EXPECT_TRUE(Shows(m_indicator.Icon(RingKind::Chime), m_indicator.ChimeOnBitmap()));
    // "07:00" over "12/11": white ink in both lines.
    int nInk = 0;
    for (int y = 42; y < 72; ++y)
        for (int x = 286; x < 335; ++x)
            nInk += Pixel(m_target, x, y) == kWhite ? 1 : 0;
    EXPECT_GT(nInk, 40);
}

TEST_F(AlarmIndicatorTest, ARingBlinksFifteenStepsAndEndsAtTheSixteenth)
{
    ClockTicker ticker(m_table);
    ticker.StartRing(RingKind::Alarm);
    int nSteps = 1;
    while (!ticker.StepRing(RingKind::Alarm, 100).bEnded)
        ++nSteps;
    EXPECT_EQ(nSteps, 16);
    EXPECT_EQ(ticker.Ring(RingKind::Alarm), 0);
    ticker.StartRing(RingKind::Chime);
    EXPECT_TRUE(ticker.StepRing(RingKind::Chime, 2000).bEnded) << "a period longer than the ring ends it at once";

    // A blink shows the icon or lets it vanish into the corner.
    m_indicator.ShowBlink(RingKind::Alarm, false);
    EXPECT_TRUE(Shows(m_indicator.Icon(RingKind::Alarm), m_indicator.OffBitmap()));
    m_indicator.ShowBlink(RingKind::Alarm, true);
    EXPECT_TRUE(Shows(m_indicator.Icon(RingKind::Alarm), m_indicator.AlarmOnBitmap()));
}

} // namespace
