// test_smoothshapes.cpp - the union of changed rectangles and the smooth
// round strokes drawn inside it.
#include "base/geometry.h"
#include "face/core/randomgen.h"
#include "platform/smoothshapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Overlapping, abutting, nested and far-apart rectangles, and many of them
// at random: the region holds exactly the pixels of the rectangles, at
// ratios 1, 2 and 1.5 (grown outwards to whole device pixels).
TEST(ScaledRegion, HoldsExactlyThePixelsOfTheRectangles)
{
    std::vector<std::vector<Rect>> sets = {
        {},
        {{10, 10, 20, 20}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}},
        {{0, 0, 10, 10}, {10, 0, 20, 10}},     // side by side: one run
        {{0, 0, 10, 10}, {0, 10, 10, 20}},     // one above the other
        {{0, 0, 30, 30}, {10, 10, 20, 20}},    // nested
        {{0, 0, 5, 5}, {50, 50, 60, 60}},      // apart
        {{3, 3, 3, 9}, {4, 4, 8, 8}},          // an empty one beside
    };
    RandomGenerator generator;
    generator.Seed(5);
    for (int n = 0; n < 20; ++n) {
        std::vector<Rect> random;
        for (int k = 0; k < 40; ++k) {
            const int x = generator.Next() % 90, y = generator.Next() % 90;
            random.push_back(Rect {x, y, x + 1 + generator.Next() % 20, y + 1 + generator.Next() % 20});
        }
        sets.push_back(random);
    }
    for (const double dRatio : {1.0, 2.0, 1.5})
        for (const std::vector<Rect>& rects : sets) {
            QRegion expected;
            for (const Rect& rc : rects) {
                const QRect device(QPoint(static_cast<int>(std::floor(rc.left * dRatio)), static_cast<int>(std::floor(rc.top * dRatio))),
                                   QPoint(static_cast<int>(std::ceil(rc.right * dRatio)) - 1,
                                          static_cast<int>(std::ceil(rc.bottom * dRatio)) - 1));
                if (rc.Width() > 0 && rc.Height() > 0)
                    expected += device;
            }
            const QRegion region = ScaledRegion(rects, dRatio);
            EXPECT_EQ(region, expected) << "ratio " << dRatio << ", " << rects.size() << " rectangles";
            // The rectangles of a region never overlap: drawing through each blends a pixel once.
            int nArea = 0;
            for (const QRect& rc : region)
                nArea += rc.width() * rc.height();
            int nExpected = 0;
            for (const QRect& rc : expected)
                nExpected += rc.width() * rc.height();
            EXPECT_EQ(nArea, nExpected);
        }
}

QImage Black(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// A vertical stroke two pixels wide through pixel edges covers exactly two
// columns fully; a sloping one blends its edges; a disc is round; drawing the
// same stroke piece by piece through a split clip gives the very same pixels.
TEST(FillRoundStroke, CoversBlendsAndClipsLikeOneDrawing)
{
    QImage image = Black(40, 40);
    FillRoundStroke(image, QPointF(20, 5), QPointF(20, 35), 1.0, qRgb(0, 0, 255), QRegion(image.rect()));
    for (int x = 16; x < 24; ++x)
        EXPECT_EQ(image.pixel(x, 20), (x == 19 || x == 20) ? qRgb(0, 0, 255) : qRgb(0, 0, 0)) << x;
    // The round end reaches one radius past the end point, no further.
    EXPECT_NE(image.pixel(20, 35), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 37), qRgb(0, 0, 0));

    QImage sloped = Black(60, 60);
    FillRoundStroke(sloped, QPointF(5, 8), QPointF(50, 40), 2.0, qRgb(255, 255, 255), QRegion(sloped.rect()));
    int nFull = 0, nBlended = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            const int g = qGreen(sloped.pixel(x, y));
            nFull += g == 255 ? 1 : 0;
            nBlended += (g > 0 && g < 255) ? 1 : 0;
        }
    EXPECT_GT(nFull, 100);
    EXPECT_GT(nBlended, 50);

    QImage disc = Black(20, 20);
    FillRoundStroke(disc, QPointF(10, 10), QPointF(10, 10), 4.5, qRgb(255, 255, 255), QRegion(disc.rect()));
    EXPECT_EQ(disc.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_EQ(disc.pixel(10, 13), qRgb(255, 255, 255));
    EXPECT_EQ(disc.pixel(10, 16), qRgb(0, 0, 0));
    EXPECT_EQ(disc.pixel(14, 14), qRgb(0, 0, 0)) << "round, not square";

    QImage pieces = Black(60, 60);
    QRegion split;
    split += QRect(0, 0, 60, 20);
    split += QRect(0, 20, 25, 40);
    split += QRect(25, 20, 35, 40);
    FillRoundStroke(pieces, QPointF(5, 8), QPointF(50, 40), 2.0, qRgb(255, 255, 255), split);
    EXPECT_TRUE(pieces == sloped);
    // Outside the clip nothing changes.
    QImage clipped = Black(60, 60);
    FillRoundStroke(clipped, QPointF(5, 8), QPointF(50, 40), 2.0, qRgb(255, 255, 255), QRegion(0, 0, 30, 60));
    for (int y = 0; y < 60; ++y)
        for (int x = 30; x < 60; ++x)
            ASSERT_EQ(clipped.pixel(x, y), qRgb(0, 0, 0));
}

} // namespace
