// surface.h - off-screen drawing with exact pixels: block copies with raster
// operations, masked copies, pixels, thin and wide lines, ellipses, filled
// rectangles and text, all optionally clipped by a list of rectangles.
#pragma once

#include "base/geometry.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QRgb>
#include <QString>

#include <optional>
#include <span>
#include <vector>

// How a block copy combines the source with the destination (RGB bits only).
enum class RasterOp
{
    SrcCopy,   // destination = source
    SrcAnd,    // destination = destination AND source
    SrcInvert, // destination = destination XOR source
};

// Arial (Liberation Sans stands for it) with a character height in pixels,
// drawn without antialiasing, as the face's exact pixels want it.
QFont FaceFont(int nPixelHeight, QFont::Weight weight);

enum class TextAlign
{
    Left,
    Center,
    Right,
};

// A single line of antialiased text at the top of the rectangle, clipped to
// it, on its own cell box filled with the background colour: the text drawn
// at the device resolution of an image that carries a device pixel ratio
// above 1 (the rectangle is in logical pixels).
void DrawSmoothText(QImage& image, const Rect& rect, const QString& text, const QFont& font, TextAlign align,
                    QRgb colour, QRgb background);

// Draws into a Format_RGB32 image without antialiasing. Rectangles are left,
// top, right, bottom with right and bottom exclusive.
class Surface
{
public:
    explicit Surface(QImage& image);

    QImage& Image() { return m_image; }

    // Clipping: by default everything inside the image is drawn. SetClip limits
    // drawing to the union of the rectangles, AddClip widens that union, and
    // ClearClip lifts the limit.
    void SetClip(std::span<const Rect> rects);
    void SetClip(const Rect& rect);
    void AddClip(const Rect& rect);
    void ClearClip();

    // Copies w x h pixels of src from (sx, sy) to (x, y) with a raster operation.
    void BitBlt(int x, int y, int w, int h, const QImage& src, int sx, int sy, RasterOp rop);

    // Lays a picture at (x, y) through its mask: where the mask is black the
    // picture replaces the image, where it is white the image shows through.
    // The picture must be black wherever its mask is white (AND, then XOR).
    void MaskedBlt(int x, int y, const QImage& picture, const QImage& mask);

    void SetPixel(int x, int y, QRgb colour);
    void FillRect(const Rect& rect, QRgb colour);

    // A two-point polyline. A 1-pixel pen draws a Bresenham line that leaves
    // out its last point; wider pens stroke a band of that width centred on the
    // line, with round ends.
    void Polyline(Point ptFrom, Point ptTo, QRgb colour, int nWidth);

    // An ellipse inscribed in the box: a 1-pixel outline in the pen colour,
    // filled inside with the brush colour.
    void Ellipse(const Rect& box, QRgb pen, QRgb brush);

    // A single line of text at the top of the rectangle, clipped to it. With a
    // background colour the text's cell box (its advance by the font's ascent
    // plus descent) is filled first; without, the background stays as it is.
    void DrawText(const Rect& rect, const QString& text, const QFont& font, TextAlign align, QRgb colour,
                  std::optional<QRgb> background = std::nullopt);

private:
    // The part of a target rectangle that the image and the clip let through,
    // as rectangles that do not overlap.
    std::vector<QRect> Visible(const QRect& target) const;

    QImage& m_image;
    QRegion m_clip;
    bool m_bClipped = false;
};
