// test_artwork.cpp - the embedded pictures and sounds: sizes, formats, topping cut-outs and wave files.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// The artwork objects are archived in a static library; naming their
// registration function makes the linker keep them (and registers them).
static const bool s_bArtworkRegistered = [] {
    Q_INIT_RESOURCE(artwork);
    return true;
}();

namespace {

constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kWhite = 0xFFFFFFFFu;
constexpr QRgb kRed = 0xFFFF0000u;

QImage Load(const QString& path)
{
    QImage image(path);
    EXPECT_FALSE(image.isNull()) << qPrintable(path);
    return image;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

uint32_t Le32(const QByteArray& bytes, int nOffset)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + nOffset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const QByteArray& bytes, int nOffset)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + nOffset;
    return uint16_t(p[0] | p[1] << 8);
}

// What the file itself says, before any loader normalises it: bits per pixel
// and the colour-table entries (the table follows the 40-byte info header).
struct BmpHeader {
    int nBitsPerPixel = 0;
    std::vector<QRgb> colours;
};

BmpHeader ReadBmpHeader(const QString& path)
{
    const QByteArray bytes = ReadAll(path);
    BmpHeader header;
    if (bytes.size() < 54 || !bytes.startsWith("BM") || Le32(bytes, 14) != 40) {
        ADD_FAILURE() << qPrintable(path) << " is no Windows bitmap";
        return header;
    }
    header.nBitsPerPixel = Le16(bytes, 28);
    uint32_t nColours = Le32(bytes, 46);
    if (nColours == 0 && header.nBitsPerPixel <= 8)
        nColours = 1u << header.nBitsPerPixel;
    for (uint32_t i = 0; i < nColours && 54 + int(i) * 4 + 4 <= bytes.size(); ++i) {
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + 54 + i * 4;
        header.colours.push_back(qRgb(p[2], p[1], p[0]));
    }
    return header;
}

// --- Bitmaps with a colour table --------------------------------------------------------------

struct BitmapCase {
    const char* pszPath;
    int nSize;       // square side; the pizza is checked on its own
    int nMaxColours; // 16-colour pictures may keep a shorter table
};

class IndexedBitmap : public ::testing::TestWithParam<BitmapCase> {};

TEST_P(IndexedBitmap, IsSmallIndexedPicture)
{
    const BitmapCase& c = GetParam();
    const QImage image = Load(c.pszPath);
    EXPECT_EQ(image.size(), QSize(c.nSize, c.nSize));
    EXPECT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_GE(image.colorCount(), 2);
    EXPECT_LE(image.colorCount(), c.nMaxColours);
    const BmpHeader header = ReadBmpHeader(c.pszPath);
    EXPECT_LE(header.nBitsPerPixel, 8);
    EXPECT_LE(int(header.colours.size()), c.nMaxColours);
}

INSTANTIATE_TEST_SUITE_P(Artwork, IndexedBitmap,
                         ::testing::Values(BitmapCase{":/bitmap/300.bmp", 96, 16},
                                           BitmapCase{":/bitmap/301.bmp", 16, 16},
                                           BitmapCase{":/bitmap/302.bmp", 16, 16},
                                           BitmapCase{":/bitmap/303.bmp", 16, 16},
                                           BitmapCase{":/bitmap/304.bmp", 16, 16}));

// The indicators sit in the face's black corners: "on" shows white on black,
// "off" must vanish entirely.
TEST(Indicators, OnShowsWhiteOnBlackAndOffIsAllBlack)
{
    for (const char* pszPath : {":/bitmap/301.bmp", ":/bitmap/302.bmp", ":/bitmap/304.bmp"}) {
        SCOPED_TRACE(pszPath);
        const QImage image = Load(pszPath);
        int nWhite = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                nWhite += image.pixel(x, y) == kWhite ? 1 : 0;
        EXPECT_GE(nWhite, 20);
        EXPECT_EQ(image.pixel(0, 0), kBlack);
        EXPECT_EQ(image.pixel(15, 15), kBlack);
    }
    const QImage off = Load(":/bitmap/303.bmp");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(off.pixel(x, y), kBlack) << x << "," << y;
}

// --- The pizza ------------------------------------------------------------------------------

TEST(PizzaBitmap, FormatAndPalette)
{
    const QImage pizza = Load(":/bitmap/16.bmp");
    EXPECT_EQ(pizza.size(), QSize(340, 332));
    EXPECT_EQ(pizza.format(), QImage::Format_Indexed8);
    ASSERT_EQ(pizza.colorCount(), 256);
    EXPECT_EQ(pizza.color(0), kBlack);
    // The face builds its palette from this table, entry for entry.
    const BmpHeader header = ReadBmpHeader(":/bitmap/16.bmp");
    EXPECT_EQ(header.nBitsPerPixel, 8);
    ASSERT_EQ(header.colours.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(header.colours[size_t(i)], pizza.color(i)) << i;
}

TEST(PizzaBitmap, DiscOnBlackInsideRedFrame)
{
    const QImage pizza = Load(":/bitmap/16.bmp");
    struct Probe {
        int x, y;
        QRgb expected;
        bool bEqual; // false: must differ from expected
    };
    const Probe probes[] = {
        {170, 170, kBlack, false}, // centre of the cheese
        {2, 2, kBlack, true},      // outside the frame
        {9, 170, kRed, true},      // left edge of the frame
        {330, 170, kRed, true},    // right edge
        {170, 9, kRed, true},      // top edge
        {170, 330, kRed, true},    // bottom edge
        {12, 170, kBlack, true},   // just inside the frame
        {8, 8, kBlack, true},      // the frame's corner is rounded off
    };
    for (const Probe& p : probes)
        EXPECT_EQ(pizza.pixel(p.x, p.y) == p.expected, p.bEqual) << p.x << "," << p.y;

    // Numerals, hour marks and indicator icons are drawn onto the black
    // between frame and pizza; the pizza itself is solid out to its crust.
    int nStrayOutside = 0, nHolesInside = 0;
    // (The frame's rounded corners reach in to about 14 pixels.)
    for (int y = 14; y < 326; ++y) {
        for (int x = 14; x < 326; ++x) {
            const double r = std::hypot(x + 0.5 - 170.0, y + 0.5 - 170.0);
            const bool bBlack = pizza.pixel(x, y) == kBlack;
            if (r > 122.0 && !bBlack)
                ++nStrayOutside;
            if (r < 117.0 && bBlack)
                ++nHolesInside;
        }
    }
    EXPECT_EQ(nStrayOutside, 0);
    EXPECT_EQ(nHolesInside, 0);
}

// --- Toppings: picture 32 + t, mask 128 + t ---------------------------------------------------

struct ToppingCase {
    int nIndex;
    int nSize;
};

class ToppingArt : public ::testing::TestWithParam<ToppingCase> {};

TEST_P(ToppingArt, PictureIsBlackExactlyWhereMaskIsWhite)
{
    const ToppingCase& c = GetParam();
    const QImage picture = Load(QString(":/bitmap/%1.bmp").arg(32 + c.nIndex));
    const QImage mask = Load(QString(":/bitmap/%1.bmp").arg(128 + c.nIndex));
    ASSERT_EQ(picture.size(), QSize(c.nSize, c.nSize));
    ASSERT_EQ(mask.size(), QSize(c.nSize, c.nSize));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    ASSERT_EQ(mask.format(), QImage::Format_Mono);
    // In the file, bit 0 is black (opaque) and bit 1 white (transparent);
    // Qt's reader may reorder the table, so pixels are compared by colour below.
    const BmpHeader header = ReadBmpHeader(QString(":/bitmap/%1.bmp").arg(128 + c.nIndex));
    EXPECT_EQ(header.nBitsPerPixel, 1);
    ASSERT_EQ(header.colours.size(), 2u);
    EXPECT_EQ(header.colours[0], kBlack);
    EXPECT_EQ(header.colours[1], kWhite);
    EXPECT_EQ(ReadBmpHeader(QString(":/bitmap/%1.bmp").arg(32 + c.nIndex)).nBitsPerPixel, 8);

    // The face ANDs the mask in and XORs the picture over it: a black picture
    // pixel under an opaque mask would punch a black hole, a coloured one under
    // a transparent mask would tint the pizza.
    int nOpaque = 0, nMismatch = 0;
    for (int y = 0; y < c.nSize; ++y) {
        for (int x = 0; x < c.nSize; ++x) {
            const bool bTransparent = mask.pixel(x, y) == kWhite;
            nOpaque += bTransparent ? 0 : 1;
            nMismatch += bTransparent != (picture.pixel(x, y) == kBlack) ? 1 : 0;
        }
    }
    EXPECT_EQ(nMismatch, 0);
    EXPECT_GE(nOpaque, c.nSize) << "topping too faint";
    // A topping touching the edge of its square would look cut off.
    int nOnEdge = 0;
    for (int i = 0; i < c.nSize; ++i) {
        for (const QPoint& pt : {QPoint(i, 0), QPoint(i, c.nSize - 1), QPoint(0, i), QPoint(c.nSize - 1, i)})
            nOnEdge += mask.pixel(pt) == kWhite ? 0 : 1;
    }
    EXPECT_EQ(nOnEdge, 0) << "topping runs off its square";
}

INSTANTIATE_TEST_SUITE_P(
    Artwork, ToppingArt,
    ::testing::Values(ToppingCase{4, 36}, ToppingCase{31, 40}, ToppingCase{17, 36}, ToppingCase{32, 36},
                      ToppingCase{9, 36}, ToppingCase{0, 32}, ToppingCase{7, 36}, ToppingCase{10, 36},
                      ToppingCase{12, 32}, ToppingCase{1, 36}, ToppingCase{19, 32}, ToppingCase{15, 36},
                      ToppingCase{16, 36}, ToppingCase{18, 36}, ToppingCase{2, 32}, ToppingCase{5, 28},
                      ToppingCase{14, 40}, ToppingCase{13, 20}, ToppingCase{6, 20}, ToppingCase{11, 16},
                      ToppingCase{3, 18}, ToppingCase{8, 16}, ToppingCase{21, 32}, ToppingCase{20, 32}),
    [](const ::testing::TestParamInfo<ToppingCase>& param) { return "Topping" + std::to_string(param.param.nIndex); });

// --- Icons ------------------------------------------------------------------------------------

class AppIcon : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(AppIcon, RoundPictureOnTransparentGround)
{
    const auto& [pszPath, nSize] = GetParam();
    const QImage icon = Load(pszPath);
    ASSERT_EQ(icon.size(), QSize(nSize, nSize));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(nSize - 1, nSize - 1)), 0);
    EXPECT_EQ(qAlpha(icon.pixel(nSize / 2, nSize / 2)), 255);
}

INSTANTIATE_TEST_SUITE_P(Artwork, AppIcon,
                         ::testing::Values(std::make_pair(":/icon/200-16.png", 16),
                                           std::make_pair(":/icon/200-32.png", 32),
                                           std::make_pair(":/icon/tondora-48.png", 48),
                                           std::make_pair(":/icon/tondora-64.png", 64),
                                           std::make_pair(":/icon/tondora-128.png", 128),
                                           std::make_pair(":/icon/tondora-256.png", 256)));

// --- Sounds -----------------------------------------------------------------------------------

struct WaveCase {
    const char* pszPath;
    uint32_t nDataSize;
};

class BuiltInSound : public ::testing::TestWithParam<WaveCase> {};

TEST_P(BuiltInSound, IsEightBitMonoPcmThatSoundsLikeATone)
{
    const WaveCase& c = GetParam();
    const QByteArray bytes = ReadAll(c.pszPath);
    ASSERT_GE(bytes.size(), 12);
    ASSERT_EQ(bytes.left(4), QByteArray("RIFF"));
    EXPECT_EQ(Le32(bytes, 4), uint32_t(bytes.size() - 8));
    ASSERT_EQ(bytes.mid(8, 4), QByteArray("WAVE"));

    // Walk the chunks rather than trusting fixed offsets.
    int nFmt = -1, nData = -1;
    uint32_t nDataSize = 0;
    for (int nAt = 12; nAt + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(nAt, 4);
        const uint32_t nSize = Le32(bytes, nAt + 4);
        if (id == "fmt ")
            nFmt = nAt + 8;
        if (id == "data") {
            nData = nAt + 8;
            nDataSize = nSize;
        }
        nAt += 8 + int(nSize + (nSize & 1));
    }
    ASSERT_GE(nFmt, 0);
    ASSERT_GE(nData, 0);
    EXPECT_EQ(Le16(bytes, nFmt), 1) << "PCM";
    EXPECT_EQ(Le16(bytes, nFmt + 2), 1) << "mono";
    EXPECT_EQ(Le32(bytes, nFmt + 4), 22050u);
    EXPECT_EQ(Le32(bytes, nFmt + 8), 22050u) << "bytes per second";
    EXPECT_EQ(Le16(bytes, nFmt + 12), 1) << "block align";
    EXPECT_EQ(Le16(bytes, nFmt + 14), 8) << "bits per sample";
    ASSERT_EQ(nDataSize, c.nDataSize);
    ASSERT_LE(nData + int(nDataSize), bytes.size());

    std::vector<double> samples;
    for (uint32_t i = 0; i < nDataSize; ++i)
        samples.push_back(double(uchar(bytes[nData + int(i)])) - 128.0);
    // Starts and ends at rest, so playing it does not click.
    EXPECT_LE(std::abs(samples.front()), 2.0);
    EXPECT_LE(std::abs(samples.back()), 2.0);

    double dPower = 0.0, dLag = 0.0;
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        dPower += samples[i] * samples[i];
        dLag += samples[i] * samples[i + 1];
    }
    const double dRms = std::sqrt(dPower / double(samples.size()));
    EXPECT_GT(dRms, 10.0) << "too quiet";
    // Neighbouring samples of a tone are alike; those of white noise are not.
    EXPECT_GT(dLag / dPower, 0.5) << "sounds like noise";
}

INSTANTIATE_TEST_SUITE_P(Artwork, BuiltInSound,
                         ::testing::Values(WaveCase{":/wave/9999.wav", 22790}, WaveCase{":/wave/9998.wav", 19412}));

} // namespace
