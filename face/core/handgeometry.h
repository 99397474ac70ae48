// handgeometry.h - where the hands, their repaint boxes and the dial's dots and
// marks lie, in client pixels round the face centre (170, 170).
#pragma once

#include "base/geometry.h"

#include <array>
#include <vector>

constexpr int kFaceCentreX = 170;
constexpr int kFaceCentreY = 170;

enum HandIndex : int { kHourHand = 0, kMinuteHand = 1, kSecondHand = 2 };

constexpr int kHourHandLength = 68;
constexpr int kMinuteHandLength = 92;
constexpr int kSecondHandLength = 100;

constexpr int kShadowOffset = 5;   // every shadow lies 5 px right of and below its hand
constexpr int kHandBoxMargin = 5;  // repaint margin round a hand's bounding box

// A hand as drawn: point 0 is the centre, point 1 the end.
using HandLine = std::array<Point, 2>;

// Hand angles in radians, clockwise from 12 o'clock. Hours 13..23 fold onto 1..11
// and the hour hand advances with the minutes; the minute hand has no seconds term.
double HourHandAngle(int nHour, int nMinute);
double MinuteHandAngle(int nMinute);
double SecondHandAngle(int nSecond);

// End of a hand of length nLength at angle dAngle: each product is truncated
// toward zero before it is added to the centre.
Point HandEnd(int nLength, double dAngle);

// End points of hour, minute and second hand for a time of day.
std::array<Point, 3> HandEnds(int nHour, int nMinute, int nSecond);

// The box that holds a hand from the centre to ptEnd, with the repaint margin.
Rect HandBox(Point ptEnd);

Rect OffsetRect(Rect rc, int dx, int dy);

// The part of a hand's box that a hand from the centre to ptEnd can touch:
// strips of at most nLength pixels along its longer direction, each as wide as
// the hand's run through it plus the repaint margin. Their union lies inside
// HandBox(ptEnd) and holds every pixel the hand (up to 4 pixels wide) covers.
std::vector<Rect> HandStrips(Point ptEnd, int nLength);


// Round window: the box of the yellow dot of hour i (1..12), 5 x 5 at 3, 6, 9
// and 12 o'clock, 3 x 3 elsewhere, centred on a circle of radius 115.
Rect RoundDotRect(int nHour);

// The single white mark pixel of hour i (1, 2, 4, 5, 7, 8, 10, 11), radius 135.
Point DialMarkPixel(int nHour);

// The rectangle of the numeral of hour 3, 6, 9 or 12 (an empty Rect otherwise).
Rect NumeralRect(int nHour);
