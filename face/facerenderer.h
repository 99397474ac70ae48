// facerenderer.h - draws the clock face: the composed pizza, the band texts,
// shadows, centre cap, hands and the round window's hour dots.
#pragma once

#include "base/geometry.h"
#include "face/core/handgeometry.h"
#include "face/core/randomgen.h"
#include "menu/core/catalogue.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QRegion>
#include <QRgb>
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// What the face shows at one moment.
struct FaceContent
{
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    bool bDigital = false;  // the band shows the digital time
    bool bPrice = false;    // the band shows the price, and the name without the time
    bool bShadow = false;
    bool bRound = false;    // the round window: hour dots instead of numerals
    QString strName;        // the pizza's name
    double dPrice = 0.0;
};

class FaceRenderer
{
public:
    // The band under the pizza is 33 pixels high; the window shows all of it
    // only while the price or the digital time is shown.
    static constexpr int kBandHeight = 33;

    // Loads the pizza's size and makes the fonts; the pizza image starts black.
    // dDevicePixelRatio: device pixels per logical pixel of the screen drawn for.
    explicit FaceRenderer(double dDevicePixelRatio = 1.0);

    // At a ratio of 1 the face is drawn pixel for pixel, exactly; above it, at
    // the device's resolution from the larger pictures (scaled down smoothly
    // to a fractional ratio), with smooth hands and text. A pizza composed
    // before is composed again for the new ratio, its toppings where they were.
    void SetDevicePixelRatio(double dRatio);
    double DevicePixelRatio() const { return m_dDevicePixelRatio; }

    // The size of the pizza picture: the face without the band.
    int FaceWidth() const { return m_nFaceWidth; }
    int FaceHeight() const { return m_nFaceHeight; }

    // Builds the clean face (pizza, dial marks, the flagged toppings scattered
    // anew) into the pizza image; the hands are never part of it.
    void ComposePizzaImage(std::span<const bool> aTopping);
    // Scatters nSectors - 1 pieces of one topping over the pizza image.
    void PlaceTopping(int nTopping, int nSectors);

    // Draws the face into the target (the window's content, client pixels):
    // the whole face and band on a full repaint; on a tick only the band, when
    // its text changed, and the boxes where a hand moved. Moves the hands.
    // Returns the rectangles that changed.
    const std::vector<Rect>& DrawClockFace(QImage& target, bool bFullRepaint, const FaceContent& content);
    // The rectangles the last DrawClockFace changed.
    const std::vector<Rect>& LastRepainted() const { return m_repainted; }
    // Of those, the part whose pixels can really differ after a tick: the
    // band and, for each moved hand and its shadow, strips along its old and
    // new line (HandStrips) rather than the whole boxes. The only part a tick
    // draws, and what the window has to send to the screen.
    const QRegion& ChangedAreas() const { return m_changedRegion; }

    // The hands as drawn last: hour, minute, second. Zero before the first drawing.
    const std::array<HandLine, 3>& Hands() const { return m_aHand; }
    // The numbers the toppings are scattered by; the program seeds them from
    // the time at start, so two starts scatter the same pizza differently.
    RandomGenerator& Random() { return m_random; }

    const QImage& PizzaImage() const { return m_imgPizza; }
    const QList<QRgb>& Palette() const { return m_palFace; }
    const QFont& TextFont() const { return m_fontText; }
    const QFont& NumeralFont() const { return m_fontNumeral; }

private:
    bool IsExact() const { return m_dDevicePixelRatio == 1.0; }
    // Shorter strips send fewer pixels but give Qt more rectangles to paint
    // and flush: at a ratio of 1, strips of 64 pixels cost the clock what the
    // whole boxes cost; above it, where every pixel counts four times or
    // more, strips of 16 send half the bytes and keep the writes to the X
    // server from waiting.
    int StripLength() const { return IsExact() ? 64 : 16; }
    // The face drawn pixel for pixel, or at the device's resolution.
    void DrawExact(QImage& target, bool bFullRepaint, bool bDrawBand, const FaceContent& content);
    void DrawSmooth(QImage& target, bool bFullRepaint, bool bDrawBand, const FaceContent& content);
    void ComposeSmooth(std::span<const bool> aTopping);

    // What the band shows, as last drawn.
    struct BandTexts
    {
        QString strTime, strPrice, strName;
        bool operator==(const BandTexts&) const = default;
    };

    double m_dDevicePixelRatio = 1.0;
    int m_nFaceWidth = 340;
    int m_nFaceHeight = 332;
    QImage m_imgPizza;         // the composed pizza, no hands
    QList<QRgb> m_palFace;     // the pizza's colour table
    QFont m_fontText;          // band texts
    QFont m_fontNumeral;       // 3, 6, 9 and 12
    Rect m_rcBand {0, 332, 340, 365};
    Rect m_rcTime {8, 336, 257, 361};
    Rect m_rcPrice {256, 336, 329, 361};
    BandTexts m_bandShown;
    std::vector<Rect> m_repainted;
    std::vector<Rect> m_changed;
    QRegion m_changedRegion;
    std::array<HandLine, 3> m_aHand {};
    RandomGenerator m_random;
    // The last composition: its toppings and where the random numbers stood.
    ToppingFlags m_aComposed {};
    std::uint32_t m_nComposedFrom = 0;
    bool m_bComposed = false;
};
