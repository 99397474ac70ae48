// test_face.cpp - the pizza face on the rendered client image: composition,
// toppings, band texts, hands, shadows, dots and what a tick repaints.
#include "support/testenv.h"

#include "base/snapshot.h"
#include "face/core/handgeometry.h"
#include "face/core/randomgen.h"
#include "face/core/toppinglayout.h"
#include "face/pizzaimage.h"
#include "menu/core/catalogue.h"
#include "menu/orderdlg.h"
#include "platform/clientarea.h"
#include "platform/dialogbase.h"
#include "ui/clockdlg.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// qRgb() sets the alpha byte to 0xff, which is why Pixel() forces the same byte before colours are
// compared.
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kYellow = qRgb(255, 255, 0);
// Topping slots, used as indexes into the topping flags.
constexpr int kAnchovy = 18;
constexpr int kGreenAsparagus = 14;

// Rect's right and bottom lie just outside the area while QRect's right() and bottom() lie inside
// it, so the conversion goes by width and height.
QRect ToQRect(const Rect& rc) { return QRect(rc.left, rc.top, rc.Width(), rc.Height()); }

// Sets the alpha byte, whose value an RGB32 image leaves open, so that only the colours count in a
// comparison.
QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xff000000u; }

// Fixture for drawing tests. OpenFace() makes the clock, the setters change its pizza, options or
// time through the shared state, and the tests then compare the pizza image or the client image
// pixel by pixel.
class FaceTest : public AppTest
{
protected:
    // Orders a pizza with exactly these toppings, made by order; the face
    // composes it from a known state of its random generator.
    void Compose(CClockDlg& dlg, std::initializer_list<int> toppings, unsigned nSeed)
    {
        ToppingFlags aTopping {};
        for (int t : toppings)
            aTopping[static_cast<std::size_t>(t)] = true;
        // Seeding must come before Set(), because Set() makes the face lay out the pizza at once.
        // In the other order the pieces would come from whatever state the generator was in.
        dlg.Face().Random().Seed(nSeed);
        m_pClock->state.pizza.Set(MadeByOrderChoice(aTopping));
    }

    // A menu pizza with its recipe, or (-1) the toppings on the face made by order.
    void SetMenu(int nMenu)
    {
        PizzaOrder& pizza = m_pClock->state.pizza;
        // Made by order keeps the flags of the present choice, so SetMenu(0) followed by
        // SetMenu(-1) leaves the recipe of pizza 0 on the face under another name.
        pizza.Set(nMenu == PizzaChoice::kMadeByOrder ? MadeByOrderChoice(pizza.Choice().aTopping) : MenuPizzaChoice(nMenu));
    }

    void SetOption(bool DisplayOptions::*pOption, bool bOn)
    {
        // Changes one flag in a copy of all options and sets the copy back, so the other options
        // keep their values.
        DisplayOptions options = m_pClock->state.options.Values();
        options.*pOption = bOn;
        m_pClock->state.options.Set(options);
    }

    double Price() const { return m_pClock->state.pizza.Price(); }

    void SetUp() override
    {
        // The base set-up runs first, then a build without the artwork skips the test. A skip in
        // SetUp() also keeps the test body from running, which would otherwise compare empty
        // images.
        AppTest::SetUp();
        if (QImage(QStringLiteral(":/bitmap/16.bmp")).isNull())
            GTEST_SKIP() << "the pizza artwork is not built in";
    }

    // A main window after its initialisation, at the given time of day, with
    // the display options given and no timer running in the background.
    CClockDlg* OpenFace(int nHour, int nMinute, int nSecond)
    {
        // The time is set before the clock is opened, so that its first snapshot already holds it.
        FakeClock::Set(2026, 12, 16, nHour, nMinute, nSecond);
        m_pClock = &OpenClock();
        // The options are put back to their defaults, so each test switches on just what it needs.
        m_pClock->state.options.Set(DisplayOptions {});
        return &m_pClock->window;
    }

    // The clock's snapshot moves to this time of day, and nothing else happens.
    void SetTime(int nHour, int nMinute, int nSecond)
    {
        FakeClock::Set(2026, 12, 16, nHour, nMinute, nSecond);
        // Reads the time without a tick, so nothing is repainted until the test calls
        // DrawClockFace() itself; that lets it look at a single repaint.
        m_pClock->controller.ReadClock();
    }

    // Set by OpenFace() and not owned here. The other helpers use it without a check, so
    // OpenFace() must be called first.
    RunningClock* m_pClock = nullptr;

    // Converted to 32 bit so that its pixels can be compared directly with those of the face.
    static QImage PizzaBitmap() { return QImage(QStringLiteral(":/bitmap/16.bmp")).convertToFormat(QImage::Format_RGB32); }
};

// ----- pizza image ---------------------------------------------------------

TEST_F(FaceTest, WithoutToppingsTheImageIsThePizzaWithNumeralsAndMarksOnly)
{
    auto pDlg = OpenFace(10, 0, 0);
    Compose(*pDlg, {}, 1);
    const QImage pizza = PizzaBitmap();
    const QImage& face = pDlg->Face().PizzaImage();
    ASSERT_EQ(face.size(), QSize(340, 332));

    // The eight hours that are not multiples of three carry a mark of one pixel; 3, 6, 9 and 12
    // have numerals instead.
    QList<QPoint> marks;
    for (int i : {1, 2, 4, 5, 7, 8, 10, 11}) {
        const Point pt = DialMarkPixel(i);
        marks << QPoint(pt.x, pt.y);
        EXPECT_EQ(Pixel(face, pt.x, pt.y), kWhite) << "mark of hour " << i;
    }
    QRegion numerals;
    for (int i : {3, 6, 9, 12})
        numerals += ToQRect(NumeralRect(i));
    // Goes through the whole image: a pixel may differ from the bitmap only inside a numeral's
    // rectangle or on one of the marks.
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (Pixel(face, x, y) != Pixel(pizza, x, y)) {
                ASSERT_TRUE(numerals.contains(QPoint(x, y)) || marks.contains(QPoint(x, y))) << x << "," << y;
            }
}

TEST_F(FaceTest, NumeralsAreWhiteCentredAndTopAligned)
{
    auto pDlg = OpenFace(10, 0, 0);
    Compose(*pDlg, {}, 1);
    const QImage pizza = PizzaBitmap();
    const QFontMetrics metrics(pDlg->Face().NumeralFont());
    for (int i : {3, 6, 9, 12}) {
        const QRect rect = ToQRect(NumeralRect(i));
        // Grows to the bounding box of the pixels that differ from the bitmap, which are those of
        // the numeral.
        QRect ink;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QRgb rgb = Pixel(pDlg->Face().PizzaImage(), x, y);
                if (rgb == Pixel(pizza, x, y))
                    continue;
                // Pixels equal to the bitmap were skipped above, so a blended edge would show up
                // here as a colour other than white.
                EXPECT_EQ(rgb, kWhite) << "no antialiasing in numeral " << i;
                ink |= QRect(x, y, 1, 1);
            }
        // Without this stop an empty box would go into the measurements below and give meaningless
        // distances.
        ASSERT_FALSE(ink.isEmpty()) << i;
        // Centred by advance width: the ink sits in the middle within its bearings.
        EXPECT_LE(std::abs((ink.left() - rect.left()) - (rect.right() - ink.right())), 4) << i;
        // Top-aligned: the digits' tops lie one internal leading below the rectangle's top.
        EXPECT_NEAR(ink.top() - rect.top(), metrics.ascent() - metrics.capHeight(), 2) << i;
        // A 32-pixel character height: digits about 23 pixels tall.
        EXPECT_NEAR(ink.height(), 23, 2) << i;
    }
}

TEST_F(FaceTest, PaletteIsThePizzaBitmapsColourTable)
{
    auto pDlg = OpenFace(10, 0, 0);
    Compose(*pDlg, {4}, 1);
    // Loaded without conversion, since a 32 bit copy would have no colour table to compare with.
    const QImage bitmap(QStringLiteral(":/bitmap/16.bmp"));
    ASSERT_EQ(bitmap.colorCount(), 256);
    ASSERT_EQ(pDlg->Face().Palette().size(), 256);
    // The mask drops the alpha byte and compares red, green and blue only.
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(pDlg->Face().Palette()[k] & 0xffffffu, bitmap.color(k) & 0xffffffu) << k;
}

// Pixels of the image that differ from the plain pizza (numerals and marks included).
QRegion ChangedPixels(const QImage& image, const QImage& plain)
{
    QRegion changed;
    for (int y = 0; y < image.height(); ++y) {
        // Start column of the current run of differing pixels, or -1 outside a run. Adding whole
        // runs keeps the region much smaller than adding single pixels.
        int nRun = -1;
        // Goes one column past the edge, where bDiff is false, so a run that reaches the right
        // border is closed too. In a 340 pixel row the extra step is x = 340.
        for (int x = 0; x <= image.width(); ++x) {
            const bool bDiff = x < image.width() && image.pixel(x, y) != plain.pixel(x, y);
            if (bDiff && nRun < 0)
                nRun = x;
            if (!bDiff && nRun >= 0) {
                // x is the first column after the run: one that starts at 5 and ends before 8
                // becomes 3 pixels wide.
                changed += QRect(nRun, y, x - nRun, 1);
                nRun = -1;
            }
        }
    }
    return changed;
}

TEST_F(FaceTest, PiecesLieWhereTheLayoutPutsThem)
{
    auto pDlg = OpenFace(10, 0, 0);
    Compose(*pDlg, {}, 1);
    // QImage shares its data until one side is written to, so this keeps the plain face when the
    // next Compose() paints a new one.
    const QImage plain = pDlg->Face().PizzaImage();
    for (unsigned nSeed : {3u, 77u, 4242u}) {
        Compose(*pDlg, {kAnchovy}, nSeed);
        // A second generator with the same seed yields the same numbers, so the layout function
        // tells here where the face must have put its pieces.
        RandomGenerator random;
        random.Seed(nSeed);
        const std::vector<Point> pieces = LayOutPieces(random, 12, 36, 36);
        // Twelve sectors give eleven pieces, because the last sector stays empty.
        ASSERT_EQ(pieces.size(), 11u);
        QRegion squares;
        for (const Point& pt : pieces)
            squares += QRect(pt.x, pt.y, 36, 36);
        // A piece may show fewer pixels than its 36 x 36 square, since its mask leaves parts open
        // and some colours may equal the pizza's. So changes must lie within the squares but need
        // not fill them.
        const QRegion changed = ChangedPixels(pDlg->Face().PizzaImage(), plain);
        EXPECT_TRUE((changed - squares).isEmpty()) << "seed " << nSeed << ": pixels changed outside every piece";
        // The last piece drawn lies on top of everything: it is seen.
        const Point last = pieces.back();
        EXPECT_FALSE(changed.intersected(QRect(last.x, last.y, 36, 36)).isEmpty()) << "seed " << nSeed;
    }
}

TEST_F(FaceTest, APieceShowsItsPictureThroughItsMaskAndTheFaceElsewhere)
{
    auto pDlg = OpenFace(10, 0, 0);
    // Runs once for each topping that has a row in the placement table, with the picture size
    // taken from that row.
    for (const ToppingPlacement& row : PlacementTable()) {
        Compose(*pDlg, {}, 1);
        const QImage plain = pDlg->Face().PizzaImage().copy();
        // Two sectors: exactly one piece, in the first half of the disc.
        pDlg->Face().Random().Seed(static_cast<std::uint32_t>(row.nTopping + 1));
        // Adds the topping to the image as it stands, without composing the pizza anew, so the
        // difference from the plain face is this one piece.
        pDlg->Face().PlaceTopping(row.nTopping, 2);
        RandomGenerator random;
        random.Seed(static_cast<std::uint32_t>(row.nTopping + 1));
        // Replays the same seed with the same two sectors and size, which gives the corner where
        // the piece must lie.
        const Point pt = LayOutPieces(random, 2, row.nSize, row.nSize).front();

        const QImage picture = QImage(QStringLiteral(":/bitmap/%1.bmp").arg(ToppingPictureId(row.nTopping))).convertToFormat(QImage::Format_RGB32);
        const QImage mask = QImage(QStringLiteral(":/bitmap/%1.bmp").arg(ToppingMaskId(row.nTopping))).convertToFormat(QImage::Format_RGB32);
        // Both sizes are asserted before the loop, as the mask is read at positions checked only
        // against the picture.
        ASSERT_EQ(picture.size(), QSize(row.nSize, row.nSize)) << row.nTopping;
        ASSERT_EQ(mask.size(), picture.size()) << row.nTopping;
        int nOpaque = 0, nClear = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QPoint inPiece(x - pt.x, y - pt.y);
                const bool bInside = picture.rect().contains(inPiece);
                // A dark mask pixel lets the picture through and a light one keeps the face; 128
                // splits the grey range in the middle.
                const bool bOpaque = bInside && qGray(mask.pixel(inPiece)) < 128;
                const QRgb expected = bOpaque ? Pixel(picture, inPiece.x(), inPiece.y()) : Pixel(plain, x, y);
                ASSERT_EQ(Pixel(pDlg->Face().PizzaImage(), x, y), expected) << "topping " << row.nTopping << " at " << x << "," << y;
                // Counts inside the piece only. Both counts are needed, because an all clear or
                // all opaque mask would agree with the expected pixels as well.
                if (bInside)
                    ++(bOpaque ? nOpaque : nClear);
            }
        // Every picture has both: a shape, and corners where the face shows.
        EXPECT_GT(nOpaque, 20) << row.nTopping;
        EXPECT_GT(nClear, 0) << row.nTopping;
    }
}

TEST_F(FaceTest, TheLastSectorStaysFreeOfTwelveSectorToppings)
{
    auto pDlg = OpenFace(10, 0, 0);
    Compose(*pDlg, {}, 1);
    const QImage plain = pDlg->Face().PizzaImage();
    // A patch about 100 pixels below-left of the centre, in the sector from 330
    // to 360 degrees, that no piece of a 12-sector topping can reach.
    const QRect witness(140, 267, 10, 13);
    // Twelve layouts of two toppings are tried, so the patch does not stay clear merely through
    // one lucky seed.
    for (unsigned nSeed = 1; nSeed <= 12; ++nSeed) {
        // The two toppings are laid in one composition, so the second one must respect the free
        // sector as well.
        Compose(*pDlg, {kAnchovy, kGreenAsparagus}, nSeed);
        for (int y = witness.top(); y <= witness.bottom(); ++y)
            for (int x = witness.left(); x <= witness.right(); ++x)
                ASSERT_EQ(pDlg->Face().PizzaImage().pixel(x, y), plain.pixel(x, y)) << "seed " << nSeed << " at " << x << "," << y;
    }
}

using FaceDrawsTest = FaceTest;

TEST_F(FaceDrawsTest, EveryToppingLaysSixHundredSeventyPiecesTwoDrawsEach)
{
    auto pDlg = OpenFace(10, 0, 0);
    // How many numbers a composition took from the random generator: where the
    // number that follows it first occurs in the generator's sequence.
    const auto DrawsTaken = [this](CClockDlg& dlg, std::initializer_list<int> toppings) {
        Compose(dlg, toppings, 99);
        // Takes the number that follows the composition; its place in a fresh sequence equals the
        // count of numbers used before it.
        const int nNext = dlg.Face().Random().Next();
        RandomGenerator sequence;
        sequence.Seed(99);
        // The limit lies well above the largest expected count of 1340. The result -1 means the
        // number was not found and matches none of the expectations.
        for (int n = 0; n < 5000; ++n)
            if (sequence.Next() == nNext)
                return n;
        return -1;
    };
    // Without toppings nothing is drawn from the generator, so the first number of the sequence
    // comes next.
    EXPECT_EQ(DrawsTaken(*pDlg, {}), 0);
    // Eleven pieces with two numbers each make 22.
    EXPECT_EQ(DrawsTaken(*pDlg, {kAnchovy}), 2 * 11);
    EXPECT_EQ(DrawsTaken(*pDlg, {11}), 2 * 79); // Beef Bits
    // With all 33 flags set, the layouts of the toppings that have pictures add up to 670 pieces,
    // or 1340 numbers.
    EXPECT_EQ(DrawsTaken(*pDlg, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                 24, 25, 26, 27, 28, 29, 30, 31, 32}),
              2 * 670);
}

TEST_F(FaceTest, FlagsWithoutPicturesChangeNothing)
{
    auto pDlg = OpenFace(10, 0, 0);
    Compose(*pDlg, {4, 9, 0}, 555);
    const QImage without = pDlg->Face().PizzaImage();
    // Taking a number moves the generator on, which does no harm because the next Compose() seeds
    // it again.
    const int nNextWithout = pDlg->Face().Random().Next();
    // Adds the flags 22 to 30. An equal next number shows that they took nothing from the
    // generator, so the toppings laid after them do not shift either.
    Compose(*pDlg, {4, 9, 0, 22, 23, 24, 25, 26, 27, 28, 29, 30}, 555);
    EXPECT_EQ(pDlg->Face().Random().Next(), nNextWithout);
    EXPECT_TRUE(pDlg->Face().PizzaImage() == without);
}

TEST_F(FaceTest, SamePizzaTwiceGivesAnotherLayout)
{
    auto pDlg = OpenFace(10, 0, 0);
    Compose(*pDlg, {4, 9, 0, 7}, 31);
    // Kept as a value: the face paints its next pizza into its own data and leaves this copy as it
    // was.
    const QImage first = pDlg->Face().PizzaImage();
    m_pClock->state.pizza.Set(m_pClock->state.pizza.Choice()); // the generator carries on
    EXPECT_FALSE(pDlg->Face().PizzaImage() == first);
}

TEST_F(FaceTest, MenuIndexOutOfRangeChangesNothing)
{
    auto pDlg = OpenFace(10, 0, 0);
    Compose(*pDlg, {4}, 8);
    const QImage before = pDlg->Face().PizzaImage();
    const ToppingFlags aBefore = m_pClock->state.pizza.Choice().aTopping;
    // -1 stands for made by order, so -2 is the first number below the valid range; 33 and 1000
    // lie above it.
    for (int nMenu : {-2, 33, 1000}) {
        PizzaChoice choice = m_pClock->state.pizza.Choice();
        // Changes the number in a copy directly, past MenuPizzaChoice(), so the toppings in the
        // choice stay those of the last valid order.
        choice.nMenu = nMenu;
        m_pClock->state.pizza.Set(choice);
        EXPECT_EQ(m_pClock->state.pizza.Choice().nMenu, nMenu);
        EXPECT_EQ(m_pClock->state.pizza.Choice().aTopping, aBefore);
        // The number is stored as given, yet the picture is untouched. Setting a valid choice
        // again would lay the pieces out anew, so an equal image means nothing was composed.
        EXPECT_TRUE(pDlg->Face().PizzaImage() == before);
    }
}

TEST_F(FaceTest, MenuPizzaTakesItsRecipe)
{
    OpenFace(10, 0, 0);
    ToppingFlags all {};
    // Starts with every topping on, so that a recipe which only added its own toppings and left
    // the others would fail.
    all.fill(true);
    m_pClock->state.pizza.Set(MadeByOrderChoice(all));
    SetMenu(0);
    EXPECT_EQ(m_pClock->state.pizza.Choice().nMenu, 0);
    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot)
        EXPECT_EQ(m_pClock->state.pizza.Choice().aTopping[static_cast<std::size_t>(nSlot)], HasTopping(nSlot, 0)) << nSlot;
}

// ----- face renderer -------------------------------------------------------

TEST_F(FaceTest, FullRepaintDrawsHandsCapAndShadows)
{
    auto pDlg = OpenFace(10, 17, 30);
    Compose(*pDlg, {}, 1);
    SetOption(&DisplayOptions::bShadow, 1);
    pDlg->DrawClockFace(1);
    const QImage& client = pDlg->ClientImage();
    ASSERT_EQ(client.size(), QSize(340, 365));
    // A full repaint reports the whole client area as one rectangle and not the boxes of the
    // single hands.
    EXPECT_EQ(pDlg->Face().LastRepainted(), std::vector<Rect>({Rect {0, 0, 340, 365}}));
    // Second hand straight down to (170, 270), its last point left out.
    for (int y = 176; y < 270; ++y)
        ASSERT_EQ(Pixel(client, 170, y), kBlue) << y;
    // Point (170, 270) itself stays free, so the blue line covers the rows up to 269.
    EXPECT_NE(Pixel(client, 170, 270), kBlue);
    // Its shadow five pixels right of and below it.
    for (int y = 200; y < 275; ++y)
        ASSERT_EQ(Pixel(client, 175, y), kBlack) << y;
    // The white cap at the centre, under the hands.
    EXPECT_EQ(Pixel(client, 167, 170), kWhite);
    // Together with the point before it, this samples the cap on both sides of the centre, clear
    // of the blue line at x = 170.
    EXPECT_EQ(Pixel(client, 173, 172), kWhite);
    // The minute hand (17 minutes) and hour hand (10:17) are white near their ends.
    const auto ends = HandEnds(10, 17, 30);
    // Ends are absolute client positions, with the centre of the dial at (170, 170).
    const Point minute = ends[kMinuteHand], hour = ends[kHourHand];
    // Three quarters of the way from the centre to the end: an end at x = 250 gives (170 + 750) /
    // 4 = 230. The point lies on the hand but away from the cap and the tip.
    EXPECT_EQ(Pixel(client, (170 + 3 * minute.x) / 4, (170 + 3 * minute.y) / 4), kWhite);
    EXPECT_EQ(Pixel(client, (170 + 3 * hour.x) / 4, (170 + 3 * hour.y) / 4), kWhite);

    // Without shadows the same places show the pizza.
    SetOption(&DisplayOptions::bShadow, 0);
    // Switching the option is followed by a full repaint, so that the shadow pixels drawn before
    // are replaced.
    pDlg->DrawClockFace(1);
    for (int y = 200; y < 275; ++y)
        ASSERT_EQ(Pixel(client, 175, y), Pixel(pDlg->Face().PizzaImage(), 175, y)) << y;
}

// One step of the clock, from one hour, minute and second to another, with the options it is drawn
// under.
struct TickCase
{
    const char* pszName;
    int nFrom[3];
    int nTo[3];
    int bShadow;
    int bDigital;
};

// Joins the helpers of FaceTest with the parameter, so each row of the table runs as a test of its
// own with a fresh fixture.
class FaceTickTest : public FaceTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(FaceTickTest, RepaintsOnlyTheBoxesOfMovedHandsAndLeavesNoTrace)
{
    const TickCase& c = GetParam();
    auto pDlg = OpenFace(c.nFrom[0], c.nFrom[1], c.nFrom[2]);
    Compose(*pDlg, {4, 0, 18}, 12);
    SetOption(&DisplayOptions::bShadow, c.bShadow);
    SetOption(&DisplayOptions::bDigital, c.bDigital);
    // A full repaint gives the tick a complete old picture to work from and records where the
    // hands were.
    pDlg->DrawClockFace(1);
    const QImage before = pDlg->ClientImage().copy();

    FakeClock::Set(2026, 12, 16, c.nTo[0], c.nTo[1], c.nTo[2]);
    // Uses the real tick and not DrawClockFace(), so the path from the controller to the window is
    // covered too.
    m_pClock->controller.Tick();
    const QImage after = pDlg->ClientImage().copy();

    // The rectangles asked for: the band when it shows something, then the new
    // and old box of every moved hand, and their shadow boxes.
    const auto aOld = HandEnds(c.nFrom[0], c.nFrom[1], c.nFrom[2]);
    // The same geometry function is asked for both times, so the expected boxes follow from the
    // hands' ends alone.
    const auto aNew = HandEnds(c.nTo[0], c.nTo[1], c.nTo[2]);
    std::vector<Rect> expected;
    // The band comes first, as the lists are compared in order.
    if (c.bDigital)
        expected.push_back(Rect {0, 332, 340, 365});
    for (int k = 0; k < 3; ++k) {
        // A hand whose end stays on the same pixel asks for no repaint. This matters for the
        // slower hands, which can keep their end from one second to the next.
        if (aOld[k] == aNew[k])
            continue;
        // New box before old box, then both shadows moved by (5, 5). A hand that moves adds two
        // rectangles, or four with shadows.
        expected.push_back(HandBox(aNew[k]));
        expected.push_back(HandBox(aOld[k]));
        if (c.bShadow) {
            expected.push_back(OffsetRect(HandBox(aNew[k]), 5, 5));
            expected.push_back(OffsetRect(HandBox(aOld[k]), 5, 5));
        }
    }
    EXPECT_EQ(pDlg->Face().LastRepainted(), expected);

    // Every pixel that changed lies in the strips the window sends, which
    // cover less than the boxes.
    const QRegion strips = pDlg->Face().ChangedAreas();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ASSERT_TRUE(strips.contains(QPoint(x, y))) << "changed outside the strips at " << x << "," << y;
            }

    // Nothing outside them changed...
    QRegion repainted;
    for (const Rect& rc : expected)
        repainted += ToQRect(rc);
    EXPECT_TRUE((strips - repainted).isEmpty()) << "the strips lie inside the boxes";
    // The rectangles of a QRegion do not overlap, so their areas can simply be added even where
    // the boxes of two hands cross.
    auto area = [](const QRegion& region) {
        long long n = 0;
        for (const QRect& rc : region)
            n += static_cast<long long>(rc.width()) * rc.height();
        return n;
    };
    // The strips must be strictly smaller; sending the whole boxes would pass the checks before
    // this one.
    EXPECT_LT(area(strips), area(repainted));
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (!repainted.contains(QPoint(x, y))) {
                ASSERT_EQ(after.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }

    // ...and inside them the face is exactly what a full repaint draws now:
    // the old hands and shadows are gone.
    pDlg->DrawClockFace(1);
    // A full repaint at the same time is the reference. Any remainder of an old hand or shadow in
    // the client image would differ from it.
    const QImage full = pDlg->ClientImage();
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            ASSERT_EQ(after.pixel(x, y), full.pixel(x, y)) << x << "," << y;
}

// Covers a step of the second hand alone, with and without shadows and digital time, the changes
// of minute and hour, and steps at half past and near a quarter to, where hands point down or
// left.
const TickCase kTickCases[] = {
    {"SecondOnly", {10, 17, 30}, {10, 17, 31}, 0, 0},
    {"SecondOnlyWithShadows", {10, 17, 30}, {10, 17, 31}, 1, 0},
    {"SecondOnlyWithDigitalTime", {10, 17, 44}, {10, 17, 45}, 1, 1},
    {"NewMinute", {10, 17, 59}, {10, 18, 0}, 1, 0},
    {"NewHour", {10, 59, 59}, {11, 0, 0}, 1, 1},
    {"AtHalfPast", {9, 29, 59}, {9, 30, 0}, 1, 0},
    {"QuarterToThree", {14, 44, 52}, {14, 44, 53}, 1, 0},
};

// The row's name becomes part of the test name, so the names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ticks, FaceTickTest, ::testing::ValuesIn(kTickCases),
                         [](const ::testing::TestParamInfo<TickCase>& param) { return std::string(param.param.pszName); });

TEST_F(FaceTest, ASecondTickAddsTwoBoxesWithoutShadowsAndFourWithThem)
{
    // From second 10 to 11 within the same minute only the second hand moves. Its new and old box
    // make 2, and their shadows bring it to 4; with the band options off no band is added.
    for (int bShadow : {0, 1}) {
        auto pDlg = OpenFace(8, 5, 10);
        SetOption(&DisplayOptions::bShadow, bShadow);
        pDlg->DrawClockFace(1);
        SetTime(8, 5, 11);
        pDlg->DrawClockFace(0);
        EXPECT_EQ(pDlg->Face().LastRepainted().size(), bShadow ? 4u : 2u);
    }
}

// The band as the renderer must show it: black, the left text at (8, 336),
// the right text right-aligned to 329, both top-aligned, white.
QImage ExpectedBand(const QFont& font, const QString& left, const QString& right)
{
    // The band is the lowest 33 rows of the client area, 332 to 364, so 336 in the client is row 4
    // here.
    QImage band(340, 33, QImage::Format_RGB32);
    band.fill(kBlack);
    QFont exact(font);
    // Antialiasing is switched off in the font and again in the painter, because the comparison is
    // exact and one blended pixel would fail it.
    exact.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(exact);
    QPainter painter(&band);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(exact);
    painter.setPen(QColor(kWhite));
    if (!left.isEmpty()) {
        // The clip cuts a long name at column 256, so it cannot run on under the price.
        painter.setClipRect(QRect(8, 4, 249, 25));
        // drawText() takes the baseline, so the ascent is added to bring the top of the text to
        // row 4.
        painter.drawText(QPoint(8, 4 + metrics.ascent()), left);
    }
    if (!right.isEmpty()) {
        painter.setClipRect(QRect(256, 4, 73, 25));
        // Starts one text width left of 329, so prices of different length end at the same column.
        painter.drawText(QPoint(329 - metrics.horizontalAdvance(right), 4 + metrics.ascent()), right);
    }
    return band;
}

// Options and menu number for one picture of the band, with the kind of text expected on the left.
// The text itself is worked out in the loop, as it depends on the menu number.
struct BandCase
{
    int bDigital, bPrice, nMenu;
    const char* pszLeft;  // "time", "name" or ""
    bool bPriceShown;
};

TEST_F(FaceTest, BandShowsTimePriceAndNameByTheOptions)
{
    const BandCase kCases[] = {
        {1, 1, 0, "time", true},
        {0, 1, 0, "name", true},
        {0, 1, -1, "name", true},
        {1, 0, -1, "time", false},
        {0, 0, 0, "", false},
    };
    for (const BandCase& c : kCases) {
        auto pDlg = OpenFace(9, 5, 7);
        // The row with -1 keeps the toppings on the face and changes only the name to
        // Made-by-Order.
        SetMenu(c.nMenu);
        SetOption(&DisplayOptions::bDigital, c.bDigital);
        SetOption(&DisplayOptions::bPrice, c.bPrice);
        pDlg->DrawClockFace(1);
        QString left;
        // The first row has both options on and expects the time: digital time takes the place of
        // the name, while the price stays on the right.
        if (std::string_view(c.pszLeft) == "time")
            left = QStringLiteral("09:05:07");
        else if (std::string_view(c.pszLeft) == "name")
            left = c.nMenu == -1 ? QStringLiteral("Made-by-Order") : QString::fromUtf8(PizzaName(c.nMenu, false).data(), static_cast<qsizetype>(PizzaName(c.nMenu, false).size()));
        // The amount is taken from the order itself, so this checks its format and place and not
        // how the price is worked out.
        const QString price = c.bPriceShown ? QString::asprintf("$%.2f", Price()) : QString();
        const QImage band = pDlg->ClientImage().copy(0, 332, 340, 33);
        EXPECT_TRUE(band == ExpectedBand(pDlg->Face().TextFont(), left, price))
            << "digital " << c.bDigital << " price " << c.bPrice << " menu " << c.nMenu;
    }
}

TEST_F(FaceTest, BandPriceUsesTwoDecimalsAndTheDollar)
{
    auto pDlg = OpenFace(9, 5, 7);
    SetMenu(-1);
    SetOption(&DisplayOptions::bPrice, 1);
    pDlg->DrawClockFace(1);
    const QString price = QString::asprintf("$%.2f", Price());
    EXPECT_TRUE(price.startsWith(QLatin1Char('$')));
    // Everything after the point must be two characters, so an amount of 15.5 has to appear as
    // 15.50.
    EXPECT_EQ(price.section(QLatin1Char('.'), 1).size(), 2);
    EXPECT_TRUE(pDlg->ClientImage().copy(0, 332, 340, 33) == ExpectedBand(pDlg->Face().TextFont(), QStringLiteral("Made-by-Order"), price));
}

TEST_F(FaceTest, DigitalTimeFollowsEachSecond)
{
    auto pDlg = OpenFace(23, 59, 58);
    SetOption(&DisplayOptions::bDigital, 1);
    pDlg->DrawClockFace(1);
    SetTime(23, 59, 59);
    pDlg->DrawClockFace(0);
    // Second 59 is drawn by a partial repaint, so the digits of second 58 must have been cleared
    // before the new ones are drawn.
    EXPECT_TRUE(pDlg->ClientImage().copy(0, 332, 340, 33) == ExpectedBand(pDlg->Face().TextFont(), QStringLiteral("23:59:59"), {}));
    // The step to midnight checks the leading zeros in all three fields.
    SetTime(0, 0, 0);
    pDlg->DrawClockFace(0);
    EXPECT_TRUE(pDlg->ClientImage().copy(0, 332, 340, 33) == ExpectedBand(pDlg->Face().TextFont(), QStringLiteral("00:00:00"), {}));
}

TEST_F(FaceTest, NameAndPriceAloneAreSentToTheScreenOnlyWhenTheyChange)
{
    const Rect kBand {0, 332, 340, 365};
    // Looks for the exact rectangle; one that merely covers the band does not count.
    auto contains = [](const std::vector<Rect>& rects, const Rect& rc) {
        return std::find(rects.begin(), rects.end(), rc) != rects.end();
    };
    auto pDlg = OpenFace(9, 5, 7);
    SetMenu(0);
    SetOption(&DisplayOptions::bPrice, 1);
    pDlg->DrawClockFace(1);
    // The band as the full repaint left it, with the name and price of menu pizza 0.
    const QImage shown = pDlg->ClientImage().copy(0, 332, 340, 33);

    SetTime(9, 5, 8);
    pDlg->DrawClockFace(0);
    // A new second does not alter the name or the price, so the hands are repainted without the
    // band.
    EXPECT_FALSE(contains(pDlg->Face().LastRepainted(), kBand));
    EXPECT_TRUE(pDlg->ClientImage().copy(0, 332, 340, 33) == shown);

    // Another name in the band without a full repaint: the next tick sends it.
    FaceContent content;
    // Built by hand and given to the renderer directly, so the name changes while the order and
    // the window know nothing of it. That way no full repaint is set off first.
    content.nHour = 9;
    content.nMinute = 5;
    content.nSecond = 9;
    content.bPrice = true;
    content.strName = QStringLiteral("Made-by-Order");
    content.dPrice = Price();
    pDlg->Face().DrawClockFace(pDlg->ClientImage(), false, content);
    EXPECT_TRUE(contains(pDlg->Face().LastRepainted(), kBand));
    EXPECT_FALSE(pDlg->ClientImage().copy(0, 332, 340, 33) == shown);

    // The digital time changes every second, so it is always sent.
    SetOption(&DisplayOptions::bDigital, 1);
    // A full repaint with the new option comes first, so the step to the next second is an
    // ordinary partial one.
    pDlg->DrawClockFace(1);
    SetTime(9, 5, 10);
    pDlg->DrawClockFace(0);
    EXPECT_TRUE(contains(pDlg->Face().LastRepainted(), kBand));
}

TEST_F(FaceTest, WithBandOptionsOffATickLeavesTheBandAlone)
{
    auto pDlg = OpenFace(9, 5, 7);
    pDlg->DrawClockFace(1);
    // Taken after the full repaint, which is what must clear the band to black when there is
    // nothing to show.
    const QImage band = pDlg->ClientImage().copy(0, 332, 340, 33);
    EXPECT_TRUE(band == ExpectedBand(pDlg->Face().TextFont(), {}, {})) << "plain black";
    // Whatever the band holds, a tick with both options off draws nothing there.
    QPainter(&pDlg->ClientImage()).fillRect(QRect(0, 332, 340, 33), QColor(10, 200, 30));
    // The band now has a colour the renderer does not use, so a tick that cleared or redrew it
    // would show even though the outcome should be black.
    SetTime(9, 5, 8);
    pDlg->DrawClockFace(0);
    const QImage after = pDlg->ClientImage().copy(0, 332, 340, 33);
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            ASSERT_EQ(Pixel(after, x, y), qRgb(10, 200, 30));
}

TEST_F(FaceTest, RoundModeDrawsTwelveYellowDots)
{
    auto pDlg = OpenFace(10, 17, 30);
    SetOption(&DisplayOptions::bRound, true);
    pDlg->DrawClockFace(1);
    const QImage& client = pDlg->ClientImage();
    for (int i = 1; i <= 12; ++i) {
        const Rect rc = RoundDotRect(i);
        // Since right and bottom lie outside the dot, 1 is taken off before halving: a dot from
        // 283 to 288 has its centre at (283 + 288 - 1) / 2 = 285.
        const int cx = (rc.left + rc.right - 1) / 2, cy = (rc.top + rc.bottom - 1) / 2;
        EXPECT_EQ(Pixel(client, cx, cy), kYellow) << i;
        // rc.right is the first column outside the dot and rc.top - 1 the first row above it, so
        // these two checks limit its size.
        EXPECT_NE(Pixel(client, rc.right, cy), kYellow) << i;
        EXPECT_NE(Pixel(client, cx, rc.top - 1), kYellow) << i;
    }
    // The 5 x 5 dot at 3 o'clock: round, so its corners are not yellow.
    EXPECT_EQ(Pixel(client, 283, 170), kYellow);
    // Columns 283 and 287 are the outermost of the five, both on the middle row, where the round
    // dot has its full width.
    EXPECT_EQ(Pixel(client, 287, 170), kYellow);
    EXPECT_NE(Pixel(client, 283, 168), kYellow);
    SetOption(&DisplayOptions::bRound, false);
    pDlg->DrawClockFace(1);
    // Back to plain pizza: the dots belong to the client image and disappear with the next full
    // repaint.
    EXPECT_EQ(Pixel(client, 285, 170), Pixel(pDlg->Face().PizzaImage(), 285, 170));
}

TEST_F(FaceTest, HandsAreNeverDrawnIntoThePizzaImage)
{
    auto pDlg = OpenFace(10, 17, 30);
    Compose(*pDlg, {4}, 2);
    // A deep copy taken before anything is drawn over the pizza, so it cannot change along with
    // the image it is compared with.
    const QImage image = pDlg->Face().PizzaImage().copy();
    SetOption(&DisplayOptions::bShadow, 1);
    SetOption(&DisplayOptions::bRound, true);
    pDlg->DrawClockFace(1);
    SetTime(10, 17, 31);
    pDlg->DrawClockFace(0);
    // Both a full repaint and a partial one have run by now. The partial one restores the
    // background from this image, so a hand drawn into it would leave a trace for good.
    EXPECT_TRUE(pDlg->Face().PizzaImage() == image);
}

// ----- the Order commands --------------------------------------------------

// Runs a command of the main window while `drive` works the dialog it opens.
void RunCommandWithDialog(QAction* pCommand, const std::function<void(DialogBase&)>& drive)
{
    // Queued before the command is triggered, because trigger() does not return while the dialog
    // is open; the timer fires inside the dialog's own event loop. Capturing by reference works
    // for the same reason.
    QTimer::singleShot(0, [&] {
        auto* pDialog = qobject_cast<DialogBase*>(QApplication::activeModalWidget());
        // A failed assertion leaves only this lambda, so `drive` is not called with a null dialog.
        ASSERT_NE(pDialog, nullptr);
        drive(*pDialog);
    });
    pCommand->trigger();
}

void ClickControl(DialogBase& dialog, const char* pszName)
{
    // The lookup is by object name, and the assertion after it reports a name the dialog does not
    // have.
    QWidget* pControl = dialog.Control<QWidget>(pszName);
    ASSERT_NE(pControl, nullptr) << pszName;
    // Clicks near the left edge at half height, where a check box or radio has its indicator. The
    // middle of a wide control may lie beyond its text, where the click would not count.
    QTest::mouseClick(pControl, Qt::LeftButton, {}, QPoint(4, pControl->height() / 2));
}

TEST_F(FaceTest, MadeByOrderCommandShowsTheNewPizzaItsPriceAndName)
{
    auto pDlg = OpenFace(9, 5, 7);
    SetOption(&DisplayOptions::bPrice, 1);
    SetMenu(0);
    pDlg->DrawClockFace(1);
    const QImage before = pDlg->Face().PizzaImage().copy();

    // Add Pineapple (slot 10) and Corn (slot 8) to Dominant Deluxe.
    RunCommandWithDialog(CommandsOf(*pDlg).Actions().pMadeByOrder, [](DialogBase& dialog) {
        ClickControl(dialog, COrderDlg::BoxName(10));
        ClickControl(dialog, COrderDlg::BoxName(8));
        ClickControl(dialog, "ok");
    });
    // Read after the command has finished, so it shows the order as the dialog left it.
    const PizzaChoice& choice = m_pClock->state.pizza.Choice();
    EXPECT_EQ(choice.nMenu, -1);
    EXPECT_TRUE(choice.aTopping[10]);
    EXPECT_TRUE(choice.aTopping[8]);
    // Pizza 0 costs 19.25 and each of the two added toppings 1.25, which gives the 21.75 shown in
    // the band. No repaint is asked for here, so the command itself must bring the band up to
    // date.
    EXPECT_DOUBLE_EQ(Price(), 19.25 + 1.25 + 1.25);
    EXPECT_TRUE(pDlg->ClientImage().copy(0, 332, 340, 33)
                == ExpectedBand(pDlg->Face().TextFont(), QStringLiteral("Made-by-Order"), QStringLiteral("$21.75")));
    EXPECT_FALSE(pDlg->Face().PizzaImage() == before) << "the pieces are laid out anew";
}

TEST_F(FaceTest, OrderCommandsCancelledLeaveChoiceToppingsAndFaceAlone)
{
    auto pDlg = OpenFace(9, 5, 7);
    SetOption(&DisplayOptions::bPrice, 1);
    SetMenu(0);
    pDlg->DrawClockFace(1);
    // The whole client image is kept, so the check covers the hands and the band as well as the
    // pizza.
    const QImage face = pDlg->ClientImage().copy();
    const ToppingFlags toppings = m_pClock->state.pizza.Choice().aTopping;
    // Both dialogs run on the same clock, one after the other, each with a control whose click
    // changes its selection before cancel is pressed.
    for (const auto& [pCommand, pszBox] : {std::pair {CommandsOf(*pDlg).Actions().pMadeByOrder, COrderDlg::BoxName(10)},
                                           std::pair {CommandsOf(*pDlg).Actions().pMenu, "pizza6"}}) {
        const std::string command = pCommand->text().toStdString();
        // The control's name is captured by value, so the lambda needs nothing from the loop
        // variables while the dialog runs.
        RunCommandWithDialog(pCommand, [pszBox](DialogBase& dialog) {
            ClickControl(dialog, pszBox);
            ClickControl(dialog, "cancel");
        });
        EXPECT_EQ(m_pClock->state.pizza.Choice().nMenu, 0) << command;
        EXPECT_EQ(m_pClock->state.pizza.Choice().aTopping, toppings) << command;
        // Laying the pizza out again would move its pieces, so an equal picture also shows that
        // cancel did not set the order anew.
        EXPECT_TRUE(pDlg->ClientImage() == face) << command;
    }
}

TEST_F(FaceTest, MenuCommandPutsTheChosenPizzaOnTheFace)
{
    // The evening hour keeps time-dependent prices out of the test, so the band must show the
    // plain 15.50.
    auto pDlg = OpenFace(20, 0, 0); // no special, no lunch
    SetOption(&DisplayOptions::bPrice, 1);
    RunCommandWithDialog(CommandsOf(*pDlg).Actions().pMenu, [](DialogBase& dialog) {
        ClickControl(dialog, "pizza6"); // Great American: Bacon and Beef Bits
        ClickControl(dialog, "ok");
    });
    EXPECT_EQ(m_pClock->state.pizza.Choice().nMenu, 6);
    // Slots 7 and 11 must be on and all others off, so the whole recipe is compared and not just
    // the two toppings it names.
    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot)
        EXPECT_EQ(m_pClock->state.pizza.Choice().aTopping[static_cast<std::size_t>(nSlot)], nSlot == 7 || nSlot == 11) << nSlot;
    // The test never calls DrawClockFace(), so the name and price can only be in the band if the
    // command repainted it.
    EXPECT_TRUE(pDlg->ClientImage().copy(0, 332, 340, 33)
                == ExpectedBand(pDlg->Face().TextFont(), QStringLiteral("Great American"), QStringLiteral("$15.50")));
}

} // namespace
