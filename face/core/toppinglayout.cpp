// toppinglayout.cpp - the placement table and the random scatter of pieces.
#include "face/core/toppinglayout.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr ToppingPlacement kPlacement[] = {
    {4, 36, 30},  // Onion
    {31, 40, 42}, // Basil
    {17, 36, 16}, // Nasu
    {32, 36, 16}, // Boiled Egg
    {9, 36, 30},  // Ham
    {0, 32, 30},  // Pepperoni
    {7, 36, 35},  // Bacon
    {10, 36, 25}, // Pineapple
    {12, 32, 25}, // Roma Tomato
    {1, 36, 16},  // Green Pepper
    {19, 32, 30}, // Chicken
    {15, 36, 20}, // Squid
    {16, 36, 20}, // Shrimp
    {18, 36, 12}, // Anchovy
    {2, 32, 20},  // Mushroom
    {5, 28, 25},  // Jalapeno
    {14, 40, 12}, // Green Asparagus
    {13, 20, 30}, // Tuna Fish
    {6, 20, 30},  // Italian Sausage
    {11, 16, 80}, // Beef Bits
    {3, 18, 25},  // Black Olive
    {8, 16, 40},  // Corn
    {21, 32, 45}, // Black Pepper
    {20, 32, 40}, // Parsley
};

} // namespace

std::span<const ToppingPlacement> PlacementTable() { return kPlacement; }

int PieceRadius(int nDraw)
{
    const double d = nDraw * std::sqrt(90.0) * 0.001;
    return 90 - static_cast<int>(d * d);
}

double PieceAngle(int nSector, int nSectors, int nDraw)
{
    // The scale of the draw is the single-precision 0.001, widened to double:
    // the scatter inside a sector depends on that exact value.
    constexpr double kDrawScale = static_cast<double>(0.001f);
    return 2 * kPi * (nDraw * kDrawScale) / nSectors + nSector * 2 * kPi / nSectors;
}

Point PiecePosition(int nSector, int nSectors, int nWidth, int nHeight, int nRadiusDraw, int nAngleDraw)
{
    const int r = PieceRadius(nRadiusDraw);
    const double a = PieceAngle(nSector, nSectors, nAngleDraw);
    return Point {static_cast<int>(r * std::sin(a) + 170 - nWidth / 2), static_cast<int>(r * std::cos(a) + 170 - nHeight / 2)};
}

std::vector<Point> LayOutPieces(RandomGenerator& random, int nSectors, int nWidth, int nHeight)
{
    std::vector<Point> pieces;
    if (nSectors - 1 <= 0)
        return pieces;
    pieces.reserve(static_cast<std::size_t>(nSectors - 1));
    for (int i = 0; i <= nSectors - 2; ++i) {
        const int nRadiusDraw = random.Next() % 1000;
        const int nAngleDraw = random.Next() % 1000;
        pieces.push_back(PiecePosition(i, nSectors, nWidth, nHeight, nRadiusDraw, nAngleDraw));
    }
    return pieces;
}
