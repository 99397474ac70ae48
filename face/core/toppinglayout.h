// toppinglayout.h - which toppings have pictures, in what order they are laid
// on the pizza, and where each piece lands.
#pragma once

#include "base/geometry.h"
#include "face/core/randomgen.h"

#include <span>
#include <vector>

struct ToppingPlacement
{
    int nTopping;  // topping slot of the catalogue
    int nSize;     // the square picture's width and height in pixels
    int nSectors;  // sector count; one piece per sector but the last
};

// The 24 toppings that have pictures, in drawing order (later ones lie on top).
std::span<const ToppingPlacement> PlacementTable();

// Bitmap resource ids of a topping's picture and its mask.
constexpr int ToppingPictureId(int nTopping) { return 32 + nTopping; }
constexpr int ToppingMaskId(int nTopping) { return 128 + nTopping; }

// Distance of a piece's centre from the face centre for a random draw 0..999:
// most pieces gather towards the outer part of the disc.
int PieceRadius(int nDraw);

// Angle in radians of a piece in sector nSector of nSectors for a draw 0..999.
double PieceAngle(int nSector, int nSectors, int nDraw);

// Top-left corner of a w x h piece in sector nSector from its two draws.
Point PiecePosition(int nSector, int nSectors, int nWidth, int nHeight, int nRadiusDraw, int nAngleDraw);

// Lays nSectors - 1 pieces of a w x h picture, one in each sector but the last,
// taking two numbers per piece from the generator (radius, then angle).
std::vector<Point> LayOutPieces(RandomGenerator& random, int nSectors, int nWidth, int nHeight);
