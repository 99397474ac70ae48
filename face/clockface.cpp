// clockface.cpp - the face renderer: pizza image, band texts, shadows and hands.
#include "face/clockface.h"

#include "app/core/appstate.h"
#include "app/core/snapshot.h"
#include "face/core/handgeometry.h"
#include "menu/core/catalogue.h"
#include "platform/clientarea.h"
#include "platform/surface.h"
#include "ui/clockdlg.h"

#include <QRegion>

#include <array>

namespace {

constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);

constexpr Point kCentre {kFaceCentreX, kFaceCentreY};
constexpr Rect kCentreCap {166, 166, 175, 175};

// Pen widths of the hour, minute and second hand (and of their shadows).
constexpr std::array<int, 3> kHandWidth {4, 2, 1};
constexpr std::array<QRgb, 3> kHandColour {kWhite, kWhite, kBlue};

std::vector<Rect> s_repainted;

Point Shifted(Point pt) { return Point {pt.x + kShadowOffset, pt.y + kShadowOffset}; }

QString PizzaNameText()
{
    if (g_nMenu == -1)
        return QStringLiteral("Made-by-Order");
    const std::string_view name = PizzaName(g_nMenu);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

const std::vector<Rect>& LastRepaintedRects() { return s_repainted; }

void CClockDlg::DrawClockFace(int bFullRepaint)
{
    QImage& client = ClientImage();
    if (client.isNull())
        return;

    // The hands as drawn last time, and where they point now.
    std::array<Point, 3> aOld {};
    for (std::size_t k = 0; k < g_aHand.size(); ++k) {
        g_aHand[k][0] = kCentre;
        aOld[k] = g_aHand[k][1];
    }
    const std::array<Point, 3> aNew = HandEnds(g_nHour, g_nMinute, g_nSecond);
    for (std::size_t k = 0; k < g_aHand.size(); ++k)
        g_aHand[k][1] = aNew[k];

    Surface surface(client);
    std::vector<Rect> repaint;

    // The band's texts: the time at the left, or the pizza's name while the
    // price shows at the right.
    const QString strTime = g_bDigital ? QString::asprintf("%.2d:%.2d:%.2d", g_nHour, g_nMinute, g_nSecond) : QString();
    const QString strPrice = g_bPrice ? QString::asprintf("%c%.2f", kCurrencyChar, GetOrderPrice()) : QString();
    const QString strName = g_bPrice && !g_bDigital ? PizzaNameText() : QString();
    // Name and price alone stay the same all day: a tick redraws the band only
    // when what it shows has changed.
    BandTexts band {strTime, strPrice, strName};
    const bool bDrawBand = bFullRepaint || band != m_bandShown;
    m_bandShown = std::move(band);

    // A tick only touches the band and the places where a hand moved.
    if (!bFullRepaint)
        surface.SetClip(bDrawBand ? m_rgnBand : Rect {});

    // The band: black, then its texts, each on its own black cell.
    if (g_bDigital || bFullRepaint)
        surface.FillRect(m_rgnBand, kBlack);
    if (bDrawBand) {
        if (g_bDigital)
            surface.DrawText(m_rcTime, strTime, m_fontText, TextAlign::Left, kWhite, kBlack);
        if (g_bPrice) {
            surface.DrawText(m_rcPrice, strPrice, m_fontText, TextAlign::Right, kWhite, kBlack);
            if (!g_bDigital)
                surface.DrawText(m_rcTime, strName, m_fontText, TextAlign::Left, kWhite, kBlack);
        }
    }

    if (!bFullRepaint) {
        if (bDrawBand && (g_bDigital || g_bPrice))
            repaint.push_back(m_rgnBand);
        for (std::size_t k = 0; k < aNew.size(); ++k) {
            if (aNew[k] == aOld[k])
                continue;
            const Rect boxes[2] = {HandBox(aNew[k]), HandBox(aOld[k])};
            for (const Rect& box : boxes)
                repaint.push_back(box);
            if (g_bShadow)
                for (const Rect& box : boxes)
                    repaint.push_back(OffsetRect(box, kShadowOffset, kShadowOffset));
        }
        for (const Rect& box : repaint)
            surface.AddClip(box);
    }

    // The clean face; on a tick it wipes the old hands and shadows in the boxes.
    surface.BitBlt(0, 0, m_nFaceWidth, m_nFaceHeight, m_dcMem, 0, 0, RasterOp::SrcCopy);

    if (g_bShadow)
        for (std::size_t k = 0; k < g_aHand.size(); ++k)
            surface.Polyline(Shifted(g_aHand[k][0]), Shifted(g_aHand[k][1]), kBlack, kHandWidth[k]);

    surface.Ellipse(kCentreCap, kWhite, kWhite);

    for (std::size_t k = 0; k < g_aHand.size(); ++k)
        surface.Polyline(g_aHand[k][0], g_aHand[k][1], kHandColour[k], kHandWidth[k]);

    // The round window hides the numerals and marks, so it gets its own dots.
    if (g_bRound)
        for (int i = 1; i <= 12; ++i)
            surface.Ellipse(RoundDotRect(i), kYellow, kYellow);

    if (bFullRepaint) {
        UpdateAlarmIndicator();
        s_repainted.assign(1, Rect {0, 0, client.width(), client.height()});
        Client()->update();
        return;
    }
    s_repainted = repaint;
    // Straight to the screen, inside this tick: a deferred update would wake
    // the event loop once more every second.
    QRegion changed;
    for (const Rect& box : repaint)
        changed += QRect(box.left, box.top, box.Width(), box.Height());
    if (!changed.isEmpty())
        Client()->repaint(changed);
}
