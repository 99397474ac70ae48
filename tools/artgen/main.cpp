// main.cpp - tondora_artgen: draws every picture and sound the program embeds, the same on every run.
//
// Usage: tondora_artgen <outdir> [--preview <dir>]
// Writes bitmap/*.bmp (and their larger forms bitmap/*@2x.png, *@3x.png), icon/*.png,
// icon/tondora.svg and wave/*.wav under <outdir>; with --preview
// it also writes enlarged contact sheets and a pizza laid with every topping.
#include "artcommon.h"
#include "emblems.h"
#include "pizza.h"
#include "sounds.h"
#include "toppings.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace artgen;

namespace {

// A topping before quantising: colour and the opaque/transparent split.
struct ToppingRender {
    const ToppingArt* pArt;
    QImage rgb;              // Format_RGB32, black where transparent
    std::vector<bool> opaque;
};

// A pixel counts as part of the topping when it is at least half covered.
constexpr int kOpaqueAlpha = 128;

ToppingRender RenderTopping(const ToppingArt& art)
{
    const QImage painted =
        PaintSupersampled(art.nSize, art.nSize, art.pfnPaint).convertToFormat(QImage::Format_ARGB32);
    ToppingRender out{&art, QImage(art.nSize, art.nSize, QImage::Format_RGB32),
                      std::vector<bool>(size_t(art.nSize * art.nSize), false)};
    for (int y = 0; y < art.nSize; ++y) {
        for (int x = 0; x < art.nSize; ++x) {
            const QRgb c = painted.pixel(x, y);
            const bool bOpaque = qAlpha(c) >= kOpaqueAlpha;
            out.opaque[size_t(y * art.nSize + x)] = bOpaque;
            out.rgb.setPixel(x, y, bOpaque ? qRgb(qRed(c), qGreen(c), qBlue(c)) : qRgb(0, 0, 0));
        }
    }
    return out;
}

QImage MakeMask(const ToppingRender& t)
{
    const int n = t.pArt->nSize;
    QImage mask(n, n, QImage::Format_Mono);
    // Bit 0 is black (the topping covers the face), bit 1 white (the face shows).
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mask.fill(1u); // also clears the row padding, so every run writes the same bytes
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            mask.setPixel(x, y, t.opaque[size_t(y * n + x)] ? 0u : 1u);
    return mask;
}

// The program lays a topping by ANDing the mask into the face and XORing the
// picture over it; that is only a clean cut-out if the picture is black
// exactly where the mask is white.
bool CheckCutOut(const QImage& picture, const QImage& mask, const char* pszName)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool bTransparent = mask.pixelIndex(x, y) == 1;
            const bool bBlack = (picture.pixel(x, y) & 0xFFFFFFu) == 0;
            if (bTransparent != bBlack) {
                std::fprintf(stderr, "tondora_artgen: %s: picture and mask disagree at (%d, %d)\n", pszName, x, y);
                return false;
            }
        }
    }
    return true;
}

bool Save(const QImage& image, const QString& path, const char* pszFormat)
{
    if (!image.save(path, pszFormat)) {
        std::fprintf(stderr, "tondora_artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool SaveBytes(const QByteArray& bytes, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "tondora_artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Windows bitmap with a colour table: 1 bit for masks, 4 bits for 16-colour
// pictures, 8 bits otherwise. Written here rather than by QImage::save,
// which leaves the row padding uninitialised and so differs from run to run.
bool SaveBmp(const QImage& image, const QString& path)
{
    const int nColours = image.colorCount();
    const int nBits = image.format() == QImage::Format_Mono ? 1 : (nColours <= 16 ? 4 : 8);
    const int nWidth = image.width(), nHeight = image.height();
    const int nRowBytes = ((nWidth * nBits + 31) / 32) * 4;
    const uint32_t nOffset = 14 + 40 + 4 * uint32_t(nColours);
    const uint32_t nImageBytes = uint32_t(nRowBytes * nHeight);
    QByteArray out;
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [&out](uint16_t v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    };
    out.append("BM", 2);
    put32(nOffset + nImageBytes);
    put32(0);
    put32(nOffset);
    put32(40);
    put32(uint32_t(nWidth));
    put32(uint32_t(nHeight)); // positive: rows stored bottom-up
    put16(1);
    put16(uint16_t(nBits));
    put32(0);                  // no compression
    put32(nImageBytes);
    put32(3780);               // 96 dots per inch
    put32(3780);
    put32(uint32_t(nColours));
    put32(0);
    for (int i = 0; i < nColours; ++i) {
        const QRgb c = image.color(i);
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    for (int y = nHeight - 1; y >= 0; --y) {
        QByteArray row(nRowBytes, '\0');
        for (int x = 0; x < nWidth; ++x) {
            const int nIndex = image.pixelIndex(x, y);
            const int nBit = x * nBits;
            row[nBit / 8] = char(uchar(row[nBit / 8]) | (nIndex << (8 - nBits - nBit % 8)));
        }
        out.append(row);
    }
    return SaveBytes(out, path);
}

// Lays a topping the way the face does: dest = (dest AND mask) XOR picture.
void LayPiece(QImage& face, const QImage& picture, const QImage& mask, int nLeft, int nTop)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int fx = nLeft + x, fy = nTop + y;
            if (fx < 0 || fy < 0 || fx >= face.width() || fy >= face.height())
                continue;
            const QRgb m = mask.pixelIndex(x, y) ? 0xFFFFFFu : 0u;
            face.setPixel(fx, fy, 0xFF000000u | (((face.pixel(fx, fy) & m) ^ picture.pixel(x, y)) & 0xFFFFFFu));
        }
    }
}

// Preview pictures for a person to look at; nothing here is embedded.
bool WritePreviews(const QString& dir, const QImage& pizza, const std::vector<QImage>& pictures,
                   const std::vector<QImage>& masks, const std::vector<QImage>& extras)
{
    QDir().mkpath(dir);
    const auto& table = ToppingTable();
    constexpr int kZoom = 4, kCell = 44, kColumns = 6;
    const int nRows = int((table.size() + kColumns - 1) / kColumns);
    QImage sheet(kColumns * kCell * kZoom, nRows * kCell * kZoom * 2, QImage::Format_RGB32);
    sheet.fill(qRgb(60, 60, 60));
    for (size_t i = 0; i < table.size(); ++i) {
        const int n = table[i].nSize;
        // Each topping twice: on cheese-coloured ground, and raw with its mask beside it below.
        QImage onCheese(n, n, QImage::Format_RGB32);
        onCheese.fill(qRgb(246, 214, 130));
        LayPiece(onCheese, pictures[i], masks[i], 0, 0);
        QImage raw = pictures[i].convertToFormat(QImage::Format_RGB32);
        const int cx = int(i % kColumns) * kCell * kZoom, cy = int(i / kColumns) * kCell * kZoom * 2;
        QPainter p(&sheet);
        p.drawImage(QPoint(cx + (kCell - n) / 2 * kZoom, cy + (kCell - n) / 2 * kZoom), onCheese.scaled(n * kZoom, n * kZoom));
        p.drawImage(QPoint(cx + 4, cy + kCell * kZoom + 4), raw.scaled(n * 2, n * 2));
        p.drawImage(QPoint(cx + 8 + n * 2, cy + kCell * kZoom + 4),
                    masks[i].convertToFormat(QImage::Format_RGB32).scaled(n * 2, n * 2));
    }
    bool bOk = Save(sheet, dir + "/toppings.png", "PNG");

    int nWidth = 0, nHeight = 0;
    for (const QImage& e : extras) {
        nWidth += e.width() * kZoom + 8;
        nHeight = std::max(nHeight, e.height() * kZoom);
    }
    QImage strip(nWidth, nHeight, QImage::Format_RGB32);
    strip.fill(qRgb(90, 110, 140));
    {
        QPainter p(&strip);
        int x = 0;
        for (const QImage& e : extras) {
            p.drawImage(QPoint(x, 0), e.convertToFormat(QImage::Format_ARGB32).scaled(e.width() * kZoom, e.height() * kZoom));
            x += e.width() * kZoom + 8;
        }
    }
    bOk = Save(strip, dir + "/emblems.png", "PNG") && bOk;

    // Toppings scattered as the face scatters them: sector by sector, gathered
    // towards the outer part of the disc. Once with every topping, once with a
    // usual few (pepperoni, mushroom, green pepper, onion, olive).
    const int nSectors[] = {30, 42, 16, 16, 30, 30, 35, 25, 25, 16, 30, 20, 20, 12, 20, 25, 12, 30, 30, 80, 25, 40, 45, 40};
    auto lay = [&](const std::vector<int>& chosen, const QString& name) {
        QImage face = pizza.convertToFormat(QImage::Format_RGB32);
        Rng rng(2024);
        for (size_t t = 0; t < table.size(); ++t) {
            if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), table[t].nIndex) == chosen.end())
                continue;
            const int n = nSectors[t];
            const int w = pictures[t].width(), h = pictures[t].height();
            for (int i = 0; i < n - 1; ++i) {
                const int e1 = rng.Below(1000);
                const int r = 90 - (90 * e1 * e1) / 1000000;
                const int e2 = rng.Below(1000);
                const double a = 2 * M_PI * (e2 * 0.001) / n + i * 2 * M_PI / n;
                LayPiece(face, pictures[t], masks[t], int(r * std::sin(a) + 170 - w / 2),
                         int(r * std::cos(a) + 170 - h / 2));
            }
        }
        return Save(face.scaled(face.width() * 2, face.height() * 2), dir + "/" + name, "PNG");
    };
    bOk = lay({}, "pizza-laid.png") && bOk;
    bOk = lay({0, 2, 1, 4, 3}, "pizza-usual.png") && bOk;
    bOk = Save(pizza.convertToFormat(QImage::Format_RGB32).scaled(pizza.width() * 2, pizza.height() * 2),
               dir + "/pizza.png", "PNG") && bOk;
    return bOk;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && QString::fromLocal8Bit(argv[2]) == "--preview")) {
        std::fprintf(stderr, "usage: tondora_artgen <outdir> [--preview <dir>]\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[1]);
    for (const char* pszSub : {"bitmap", "icon", "wave"}) {
        if (!QDir().mkpath(outDir + "/" + pszSub)) {
            std::fprintf(stderr, "tondora_artgen: cannot create %s/%s\n", argv[1], pszSub);
            return 1;
        }
    }

    const PizzaRender pizza = RenderPizza();
    std::vector<ToppingRender> toppings;
    for (const ToppingArt& art : ToppingTable())
        toppings.push_back(RenderTopping(art));

    // One 256-colour table for the pizza and all toppings: black, the frame's
    // red and white are fixed; the rest is fitted to the art. Toppings weigh
    // more than their pixel count so their small areas still get colours.
    std::vector<QRgb> sample;
    std::vector<uint32_t> weights;
    for (int y = 0; y < kPizzaHeight; ++y)
        for (int x = 0; x < kPizzaWidth; ++x)
            if (pizza.pinned[size_t(y * kPizzaWidth + x)] < 0) {
                sample.push_back(pizza.rgb.pixel(x, y));
                weights.push_back(1);
            }
    for (const ToppingRender& t : toppings)
        for (int y = 0; y < t.rgb.height(); ++y)
            for (int x = 0; x < t.rgb.width(); ++x)
                if (t.opaque[size_t(y * t.rgb.width() + x)]) {
                    sample.push_back(t.rgb.pixel(x, y));
                    weights.push_back(5);
                }
    const QList<QRgb> fixed = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(255, 255, 255)};
    const Palette palette = BuildAdaptivePalette(fixed, sample, weights, 256 - int(fixed.size()));

    bool bOk = true;
    const QImage pizzaIndexed = Quantise(pizza.rgb, palette, pizza.pinned, 0, 0.5);
    bOk = SaveBmp(pizzaIndexed, outDir + "/bitmap/16.bmp") && bOk;

    std::vector<QImage> pictures, masks;
    for (const ToppingRender& t : toppings) {
        std::vector<int> pinned(t.opaque.size());
        for (size_t i = 0; i < pinned.size(); ++i)
            pinned[i] = t.opaque[i] ? -1 : 0;
        // Opaque pixels choose from entries 1 and up: never black.
        const QImage picture = Quantise(t.rgb, palette, pinned, 1, 0.35);
        const QImage mask = MakeMask(t);
        if (!CheckCutOut(picture, mask, t.pArt->pszName))
            return 1;
        const QString stem = outDir + "/bitmap/";
        bOk = SaveBmp(picture, stem + QString::number(32 + t.pArt->nIndex) + ".bmp") && bOk;
        bOk = SaveBmp(mask, stem + QString::number(128 + t.pArt->nIndex) + ".bmp") && bOk;
        pictures.push_back(picture);
        masks.push_back(mask);
    }

    // The face's pictures at twice and three times the size, for screens with
    // more device pixels to a logical one: true colour, and the toppings with
    // an alpha channel in place of their 1-bit masks.
    for (const int nScale : {2, 3}) {
        const QString suffix = QStringLiteral("@%1x.png").arg(nScale);
        bOk = Save(RenderPizzaScaled(nScale), outDir + "/bitmap/16" + suffix, "PNG") && bOk;
        for (const ToppingArt& art : ToppingTable()) {
            const int n = art.nSize * nScale;
            const QImage picture = PaintSupersampled(n, n, [&art, nScale](QPainter& p) {
                p.scale(nScale, nScale);
                art.pfnPaint(p);
            });
            bOk = Save(picture.convertToFormat(QImage::Format_ARGB32),
                       outDir + "/bitmap/" + QString::number(32 + art.nIndex) + suffix, "PNG") && bOk;
        }
        bOk = Save(RenderAlarmIndicatorScaled(nScale), outDir + "/bitmap/301" + suffix, "PNG") && bOk;
        bOk = Save(RenderChimeIndicatorScaled(nScale), outDir + "/bitmap/302" + suffix, "PNG") && bOk;
        bOk = Save(RenderIndicatorOffScaled(nScale), outDir + "/bitmap/303" + suffix, "PNG") && bOk;
        bOk = Save(RenderTimerIndicatorScaled(nScale), outDir + "/bitmap/304" + suffix, "PNG") && bOk;
    }

    const QImage logo = RenderLogo();
    const QImage alarmOn = RenderAlarmIndicator();
    const QImage chimeOn = RenderChimeIndicator();
    const QImage indicatorOff = RenderIndicatorOff();
    const QImage timerOn = RenderTimerIndicator();
    bOk = SaveBmp(logo, outDir + "/bitmap/300.bmp") && bOk;
    bOk = SaveBmp(alarmOn, outDir + "/bitmap/301.bmp") && bOk;
    bOk = SaveBmp(chimeOn, outDir + "/bitmap/302.bmp") && bOk;
    bOk = SaveBmp(indicatorOff, outDir + "/bitmap/303.bmp") && bOk;
    bOk = SaveBmp(timerOn, outDir + "/bitmap/304.bmp") && bOk;

    std::vector<QImage> extras = {logo, alarmOn, chimeOn, indicatorOff, timerOn};
    bOk = Save(RenderAppIcon(32), outDir + "/icon/200-32.png", "PNG") && bOk;
    bOk = Save(RenderAppIcon(16), outDir + "/icon/200-16.png", "PNG") && bOk;
    extras.push_back(RenderAppIcon(16));
    extras.push_back(RenderAppIcon(32));
    for (int nSize : {48, 64, 128, 256}) {
        const QImage icon = RenderAppIcon(nSize);
        bOk = Save(icon, outDir + "/icon/tondora-" + QString::number(nSize) + ".png", "PNG") && bOk;
        if (nSize == 64)
            extras.push_back(icon);
    }
    bOk = SaveBytes(RenderAppIconSvg(), outDir + "/icon/tondora.svg") && bOk;

    bOk = SaveBytes(EncodeWave(SynthesiseAlarmBell(kAlarmSamples)), outDir + "/wave/9999.wav") && bOk;
    bOk = SaveBytes(EncodeWave(SynthesiseChime(kChimeSamples)), outDir + "/wave/9998.wav") && bOk;

    if (argc == 4)
        bOk = WritePreviews(QString::fromLocal8Bit(argv[3]), pizzaIndexed, pictures, masks, extras) && bOk;
    return bOk ? 0 : 1;
}
