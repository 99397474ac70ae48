// test_toppinglayout.cpp - the placement table and the random scatter of topping pieces.
#include "face/core/randomgen.h"
#include "face/core/toppinglayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <set>

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(PlacementTable, TwentyFourToppingsInDrawingOrder)
{
    const int aOrder[] = {4, 31, 17, 32, 9, 0, 7, 10, 12, 1, 19, 15, 16, 18, 2, 5, 14, 13, 6, 11, 3, 8, 21, 20};
    const auto table = PlacementTable();
    // An assertion, not an expectation: the loop below indexes aOrder by the table's size and
    // would run past its end if the table were longer.
    ASSERT_EQ(table.size(), std::size(aOrder));
    for (std::size_t k = 0; k < table.size(); ++k)
        EXPECT_EQ(table[k].nTopping, aOrder[k]) << k;
}

TEST(PlacementTable, PiecesPerToppingAndSizes)
{
    RandomGenerator random;
    // topping, size, pieces
    const struct { int t, nSize, nPieces; } kRows[] = {
        {4, 36, 29}, {31, 40, 41}, {17, 36, 15}, {32, 36, 15}, {9, 36, 29}, {0, 32, 29},
        {7, 36, 34}, {10, 36, 24}, {12, 32, 24}, {1, 36, 15}, {19, 32, 29}, {15, 36, 19},
        {16, 36, 19}, {18, 36, 11}, {2, 32, 19}, {5, 28, 24}, {14, 40, 11}, {13, 20, 29},
        {6, 20, 29}, {11, 16, 79}, {3, 18, 24}, {8, 16, 39}, {21, 32, 44}, {20, 32, 39},
    };
    const auto table = PlacementTable();
    int nTotal = 0;
    // The seed changes where pieces land, not how many there are, so any value would do for these
    // counts.
    random.Seed(7);
    for (std::size_t k = 0; k < table.size(); ++k) {
        EXPECT_EQ(table[k].nTopping, kRows[k].t);
        EXPECT_EQ(table[k].nSize, kRows[k].nSize) << kRows[k].t;
        // The count is one less than the sectors, because the last sector gets no piece: 12
        // sectors give 11 pieces.
        const auto pieces = LayOutPieces(random, table[k].nSectors, table[k].nSize, table[k].nSize);
        EXPECT_EQ(static_cast<int>(pieces.size()), kRows[k].nPieces) << kRows[k].t;
        nTotal += static_cast<int>(pieces.size());
    }
    EXPECT_EQ(nTotal, 670);
}

TEST(PlacementTable, ToppingsWithoutPicturesAreAbsent)
{
    // Numbers 22 to 30 have no row in the table.
    for (const ToppingPlacement& row : PlacementTable())
        EXPECT_TRUE(row.nTopping < 22 || row.nTopping > 30) << row.nTopping;
    EXPECT_EQ(ToppingPictureId(4), 36);
    EXPECT_EQ(ToppingMaskId(4), 132);
}

TEST(PieceRadius, EqualsTheIntegerFormForEveryDraw)
{
    // The radius shrinks with the square of the draw, which favours the rim: draws up to 500 all
    // stay at 68 or more. The division drops the fraction, so 105 still gives 90 (90 * 11025 is
    // below a million) and 106 gives 89. The largest product, about 89.8 million, fits in an int.
    for (int e1 = 0; e1 < 1000; ++e1)
        EXPECT_EQ(PieceRadius(e1), 90 - (90 * e1 * e1) / 1000000) << e1;
    EXPECT_EQ(PieceRadius(0), 90);
    EXPECT_EQ(PieceRadius(105), 90);
    EXPECT_EQ(PieceRadius(106), 89);
    EXPECT_EQ(PieceRadius(999), 1);
}

TEST(RandomGenerator, IsTheClassicCLibraryGenerator)
{
    RandomGenerator random;
    // state = state * 214013 + 2531011, value = bits 16 to 30 of the state.
    random.Seed(1);
    // From seed 1 the state becomes 214013 + 2531011 = 2745024, and shifting it right by 16 bits
    // gives 41.
    const int aFirst[] = {41, 18467, 6334, 26500, 19169};
    for (const int nValue : aFirst)
        EXPECT_EQ(random.Next(), nValue);
    RandomGenerator generator;
    generator.Seed(20261216);
    EXPECT_EQ(generator.Next(), 6052);
    EXPECT_EQ(generator.Next(), 23637);
    EXPECT_EQ(generator.Next(), 2167);
    // Never above 32767, whatever the host's rand would give.
    generator.Seed(0xFFFFFFFFu);
    // ASSERT ends the test at the first value that is too high, where EXPECT could report up to
    // 100000 failures.
    for (int i = 0; i < 100000; ++i)
        ASSERT_LE(generator.Next(), RandomGenerator::kMax);
}

TEST(LayOutPieces, SeedOneLaysTheAnchoviesHere)
{
    RandomGenerator random;
    random.Seed(1);
    const std::vector<Point> expected = {{173, 239}, {208, 208}, {239, 164}, {220, 138}, {157, 147}, {171, 110},
                                         {117, 76},  {147, 147}, {151, 151}, {123, 158}, {100, 209}};
    EXPECT_EQ(LayOutPieces(random, 12, 36, 36), expected);
}

TEST(LayOutPieces, EachPieceTakesARadiusDrawThenAnAngleDraw)
{
    RandomGenerator random;
    for (unsigned nSeed : {1u, 42u, 20261216u}) {
        for (const ToppingPlacement& row : PlacementTable()) {
            random.Seed(nSeed);
            const auto pieces = LayOutPieces(random, row.nSectors, row.nSize, row.nSize);
            // Seeding again replays the same numbers, so the loop can rebuild each piece from its
            // own two draws.
            random.Seed(nSeed);
            ASSERT_EQ(static_cast<int>(pieces.size()), row.nSectors - 1);
            for (int i = 0; i < row.nSectors - 1; ++i) {
                // The draws stand in separate statements because C++ does not fix the order in
                // which function arguments are evaluated. Swapping them would exchange radius and
                // angle and move the pieces.
                const int e1 = random.Next() % 1000;
                const int e2 = random.Next() % 1000;
                EXPECT_EQ(pieces[static_cast<std::size_t>(i)], PiecePosition(i, row.nSectors, row.nSize, row.nSize, e1, e2))
                    << "seed " << nSeed << " topping " << row.nTopping << " piece " << i;
            }
        }
    }
}

TEST(PiecePosition, PinnedPlaces)
{
    // Straight below the centre at a = 0, right of it at a quarter turn.
    EXPECT_EQ(PiecePosition(0, 4, 36, 36, 0, 0), (Point {152, 242}));
    // The position is the piece's top left corner: 170 plus radius times sine (x) or cosine (y),
    // less half the size. Here x is 170 + 90 - 18 = 242 and y is 170 - 18 = 152.
    EXPECT_EQ(PiecePosition(1, 4, 36, 36, 0, 0), (Point {242, 152}));
    // The draws of seed 1's first piece: radius 90, angle 2 pi * 0.467 / 12.
    EXPECT_EQ(PiecePosition(0, 12, 36, 36, 41, 467), (Point {173, 239}));
    // Radius 1 at 165 degrees: y is 170 - 0.97 - 10 = 159.03, cut to 159. Cutting the offset
    // before adding it would give 160, so this pins where the fraction is dropped.
    EXPECT_EQ(PiecePosition(5, 12, 20, 20, 999, 500), (Point {160, 159}));
}

TEST(LayOutPieces, SuccessiveLayoutsDifferButKeepTheirCount)
{
    RandomGenerator random;
    random.Seed(5);
    const auto first = LayOutPieces(random, 30, 36, 36);
    // No new seed in between: the second layout goes on from where the first left the generator.
    const auto second = LayOutPieces(random, 30, 36, 36);
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

TEST(LayOutPieces, NoSectorsNoPiecesNoDraws)
{
    RandomGenerator random;
    random.Seed(9);
    const int nBefore = random.Next();
    random.Seed(9);
    // A single sector is also the last one, which stays empty.
    EXPECT_TRUE(LayOutPieces(random, 1, 36, 36).empty());
    EXPECT_TRUE(LayOutPieces(random, 0, 36, 36).empty());
    EXPECT_TRUE(LayOutPieces(random, -3, 36, 36).empty());
    // The first number after seeding is still to come, so the three empty layouts used up no
    // draws.
    EXPECT_EQ(random.Next(), nBefore);
}

TEST(PieceAngle, EachPieceStaysInsideItsOwnSectorAndTheLastStaysEmpty)
{
    for (int nSectors : {12, 16, 30, 80}) {
        const double dSector = 2 * kPi / nSectors;
        for (int i = 0; i < nSectors - 1; ++i)
            for (int e2 : {0, 1, 500, 998, 999}) {
                const double a = PieceAngle(i, nSectors, e2);
                // The tolerance allows for floating-point rounding when e2 is 0 and the angle lies
                // right on the sector's lower edge.
                EXPECT_GE(a, i * dSector - 1e-12);
                // The upper bound needs no tolerance: e2 ends at 999, so a piece gets at most
                // 0.999 of the way through its sector.
                EXPECT_LT(a, (i + 1) * dSector);
                EXPECT_LT(a, (nSectors - 1) * dSector) << "the last sector must stay empty";
            }
    }
    EXPECT_DOUBLE_EQ(PieceAngle(0, 12, 0), 0.0);
}

TEST(PiecePosition, CentreAtMostNinetyOnePixelsFromTheFaceCentre)
{
    for (int e1 : {0, 105, 106, 500, 999})
        for (int e2 = 0; e2 < 1000; e2 += 37)
            for (int i = 0; i < 11; ++i)
                for (int nSize : {16, 18, 20, 28, 32, 36, 40}) {
                    const Point pt = PiecePosition(i, 12, nSize, nSize, e1, e2);
                    const double dx = pt.x + nSize / 2 - 170, dy = pt.y + nSize / 2 - 170;
                    // The radius is at most 90, and dropping the fractions shifts x and y by less
                    // than a pixel each, under 1.42 together; hence 91.5.
                    EXPECT_LE(std::sqrt(dx * dx + dy * dy), 91.5);
                }
}

// No piece of a 12-sector topping (Anchovy 36 x 36, Green Asparagus 40 x 40) can
// ever cover this patch in the free sector just left of straight down (about 100
// pixels from the centre, on the pizza): the face's pixel tests use it as the
// witness of the empty sector.
TEST(PiecePosition, FreeSectorWitnessPatchIsNeverCovered)
{
    const Rect kWitness {140, 267, 150, 280};
    std::set<int> radii;
    std::vector<int> radiusDraws;
    // One draw is kept for each distinct radius. The 1000 draws give just the 90 radii from 1 to
    // 90, which cuts the search below from 22 million positions to about 2 million.
    for (int e1 = 0; e1 < 1000; ++e1)
        if (radii.insert(PieceRadius(e1)).second)
            radiusDraws.push_back(e1);
    for (int nSize : {36, 40})
        for (int i = 0; i < 11; ++i)
            for (int e1 : radiusDraws)
                for (int e2 = 0; e2 < 1000; ++e2) {
                    const Point pt = PiecePosition(i, 12, nSize, nSize, e1, e2);
                    // Strict comparisons, so edges that merely touch do not count. The 40-pixel
                    // pieces do touch: straight down, the left edge is 170 - 20 = 150, the patch's
                    // right edge; at the end of sector 10, y is 227 and the bottom 267, the
                    // patch's top. A larger piece, radius or patch would overlap.
                    const bool bOverlaps = pt.x < kWitness.right && pt.x + nSize > kWitness.left
                        && pt.y < kWitness.bottom && pt.y + nSize > kWitness.top;
                    ASSERT_FALSE(bOverlaps) << "size " << nSize << " sector " << i << " e1 " << e1 << " e2 " << e2;
                }
}

} // namespace
