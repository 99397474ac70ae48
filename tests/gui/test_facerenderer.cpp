// test_facerenderer.cpp - the face renderer and the alarm indicator on their own,
// drawing into bare images, with no main window anywhere.
#include "support/testenv.h"

#include "alarm/alarmindicator.h"
#include "alarm/core/alarm.h"
#include "face/core/handgeometry.h"
#include "face/core/randomgen.h"
#include "face/facerenderer.h"

#include <QLabel>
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
    std::array<int, 33> aTopping {};
    aTopping[4] = 1;
    SeedRand(3);
    m_face.ComposePizzaImage(aTopping);
    EXPECT_EQ(m_face.FaceWidth(), 340);
    EXPECT_EQ(m_face.FaceHeight(), 332);
    EXPECT_EQ(m_face.DrawClockFace(m_target, true, At(15, 0, 15)), std::vector<Rect>({Rect {0, 0, 340, 365}}));
    // 15:00:15: the hour hand to (238, 170), the second hand to (270, 170).
    EXPECT_EQ(Pixel(m_target, 200, 170), kBlue);
    EXPECT_EQ(Pixel(m_target, 230, 168), kWhite);
    EXPECT_EQ(g_aHand[kSecondHand][1], (Point {270, 170}));
    // Outside the hands and the cap the pizza shows as composed.
    EXPECT_EQ(Pixel(m_target, 60, 60), Pixel(m_face.PizzaImage(), 60, 60));
}

TEST_F(FaceRendererTest, ATickHandsBackOnlyTheBoxesOfMovedHandsAndTheBandWhenItChanged)
{
    m_face.ComposePizzaImage(std::array<int, 33> {});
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
    std::array<int, 33> aTopping {};
    aTopping.fill(1);
    SeedRand(42);
    m_face.ComposePizzaImage(aTopping);
    const QImage first = m_face.PizzaImage().copy();
    SeedRand(42);
    m_face.ComposePizzaImage(aTopping);
    EXPECT_TRUE(m_face.PizzaImage() == first);
    m_face.ComposePizzaImage(aTopping);
    EXPECT_FALSE(m_face.PizzaImage() == first) << "the generator carries on";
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
    std::array<CAlarm, 32> m_alarms;
};

TEST_F(AlarmIndicatorTest, ShowsTheNextAlarmAndTheChimeModeWithoutAWindow)
{
    const DateTime friday {1999, 12, 10, 12, 0, 0};
    const auto none = m_indicator.UpdateAlarmIndicator(m_target, friday, m_alarms, 0);
    EXPECT_EQ(none[0], (Rect {286, 42, 335, 59}));
    EXPECT_TRUE(Shows(m_indicator.Icon(1060), m_indicator.OffBitmap()));
    EXPECT_TRUE(Shows(m_indicator.Icon(1061), m_indicator.OffBitmap()));

    AlarmSettings daily;
    daily.Frequency = kFreqDaily;
    daily.Hour = 7;
    m_alarms[5].SetSettings(daily);
    m_alarms[5].Enabled = 1;
    m_indicator.UpdateAlarmIndicator(m_target, friday, m_alarms, 2);
    EXPECT_TRUE(Shows(m_indicator.Icon(1060), m_indicator.AlarmOnBitmap()));
    EXPECT_TRUE(Shows(m_indicator.Icon(1061), m_indicator.ChimeOnBitmap()));
    // "07:00" over "12/11": white ink in both lines.
    int nInk = 0;
    for (int y = 42; y < 72; ++y)
        for (int x = 286; x < 335; ++x)
            nInk += Pixel(m_target, x, y) == kWhite ? 1 : 0;
    EXPECT_GT(nInk, 40);
}

TEST_F(AlarmIndicatorTest, ARingBlinksFifteenStepsAndEndsAtTheSixteenth)
{
    m_indicator.StartAlarmRing();
    int nSteps = 1;
    while (m_indicator.StepAlarmRing(100))
        ++nSteps;
    EXPECT_EQ(nSteps, 16);
    EXPECT_EQ(m_indicator.AlarmRing(), 0);
    m_indicator.StartChimeRing();
    EXPECT_FALSE(m_indicator.StepChimeRing(2000)) << "a period longer than the ring ends it at once";
}

} // namespace
