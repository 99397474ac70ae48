// test_aboutdlg.cpp - the About box: its texts, the logo and the contact line
// that hands a mailto: link to the desktop.
#include "support/testenv.h"

#include "base/contact.h"
#include "menu/core/catalogue.h"
#include "platform/desktopservices.h"
#include "ui/aboutdlg.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>

namespace {

// qRgb sets the alpha byte to 0xFF, so comparisons with image pixels mask it out.
constexpr QRgb kMagenta = qRgb(255, 0, 255);

// Built from pointer and length, so the address needs no terminating zero.
QString Address() { return QString::fromUtf8(kContactAddress.data(), static_cast<qsizetype>(kContactAddress.size())); }

// Where a control lies in the box.
QRect Place(const CAboutDlg& dlg, const char* pszName) { return dlg.Control<QWidget>(pszName)->geometry(); }

// The tests index this image with widget coordinates, which match its pixels while the device
// pixel ratio is 1.
QImage Render(CAboutDlg& dlg) { return dlg.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// Columns of a rectangle that hold at least one pixel of the colour.
std::pair<int, int> ColumnSpan(const QImage& image, const QRect& rect, QRgb colour)
{
    // The limits start the wrong way round, so a rectangle without the colour returns left greater
    // than right. Callers must test for that before calculating with the result.
    int nLeft = INT_MAX;
    int nRight = INT_MIN;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive loops.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                nLeft = std::min(nLeft, x);
                nRight = std::max(nRight, x);
            }
        }
    }
    // Both columns are inclusive, so the width of the span is right - left + 1.
    return {nLeft, nRight};
}

// Puts a recording hook in place of the desktop's link opening, so the tests see each link the box
// hands over and choose the answer it gets.
class AboutDlgTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The hook holds a pointer to this fixture, so it must not stay installed after the test
        // ends; TearDown takes it out.
        SetOpenUrlHook([this](const QString& url) {
            m_urls << url;
            // Read at the time of the call, so a test can change the answer after SetUp has run.
            return m_bHandlerAnswers;
        });
    }

    void TearDown() override
    {
        // Comes before the base class's teardown, so nothing that runs there can reach this
        // fixture through the hook.
        SetOpenUrlHook(nullptr);
        AppTest::TearDown();
    }


    // One entry per call of the hook, in order, so the size also counts the calls.
    QStringList m_urls;
    bool m_bHandlerAnswers = true;
};

TEST_F(AboutDlgTest, ShowsTitleVersionAndProductLineInADoubleHeightBoldFont)
{
    CAboutDlg dlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("About TONDORA"));
        EXPECT_EQ(dlg.Control<QLabel>("versionLine")->text(), QStringLiteral("Version 1.02e"));
        const QLabel* pProduct = dlg.Control<QLabel>("productLine");
        EXPECT_EQ(pProduct->text(), QStringLiteral("TONDORA"));
        EXPECT_TRUE(pProduct->font().bold());
        // QFontInfo gives the size of the font really in use, whereas the font itself holds the
        // size requested, which may be set in points rather than pixels.
        EXPECT_EQ(QFontInfo(pProduct->font()).pixelSize(), 2 * QFontInfo(dlg.font()).pixelSize());
        // The double-height line still fits its static's width.
        EXPECT_LE(pProduct->fontMetrics().horizontalAdvance(pProduct->text()), pProduct->width());
        EXPECT_EQ(dlg.Control<QPushButton>("ok")->text(), QStringLiteral("OK"));
    });
}

TEST_F(AboutDlgTest, TheContactAddressIsAnExampleAddress)
{
    // Never a real person's address: a reserved example domain.
    EXPECT_TRUE(Address().endsWith(QStringLiteral("@example.com")) || Address().endsWith(QStringLiteral(".example")))
        << qPrintable(Address());
}

TEST_F(AboutDlgTest, TheContactLineIsPaintedMagentaAndCentred)
{
    CAboutDlg dlg;
    RunModal(dlg, [&] {
        const QRect line = Place(dlg, "contactLine");
        const auto [nLeft, nRight] = ColumnSpan(Render(dlg), line, kMagenta);
        // Must stop the test here: with no magenta found, nRight is INT_MIN and the subtraction
        // below would overflow.
        ASSERT_LE(nLeft, nRight) << "no magenta text on the contact line";
        // Centred: the text's margins on both sides differ by the rounding only.
        EXPECT_LE(std::abs((nLeft - line.left()) - (line.right() - nRight)), 3);
        // As wide as "E-mail:" and the address in the bold font.
        QFont font = dlg.font();
        // The width has to be measured in bold, as the line is painted; the plain font would give
        // a different width.
        font.setBold(true);
        const int nWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("E-mail:") + Address());
        // The 1 counts the last column as well: text from column 60 to 139 is 80 pixels wide.
        EXPECT_NEAR(nRight - nLeft + 1, nWidth, 3);
    });
}

TEST_F(AboutDlgTest, TheLogoIsASquareAsHighAsItsRectangleAtItsLeftEdge)
{
    const QImage logo(QStringLiteral(":/bitmap/300.bmp"));
    // The scale and the pixel lookups below rely on 96 x 96. A resource that fails to load gives
    // an empty image and stops the test here.
    ASSERT_EQ(logo.size(), QSize(96, 96));
    CAboutDlg dlg;
    RunModal(dlg, [&] {
        const QRect frame = Place(dlg, "logoFrame");
        const QRect square = dlg.LogoRect();
        EXPECT_EQ(square.topLeft(), frame.topLeft());
        // Both sides are compared with the frame's height, as the frame is wider than the square.
        EXPECT_EQ(square.width(), frame.height());
        EXPECT_EQ(square.height(), frame.height());

        // Each screen pixel shows the logo pixel the stretch maps it to; only
        // pixels that map well inside a logo pixel are compared, so that the
        // rounding at pixel edges does not matter.
        const QImage image = Render(dlg);
        // Logo pixels per screen pixel. In a square 144 wide it is 2/3: column 0 maps to 0.33 and
        // is compared, column 1 maps to 1.0, a pixel edge, and is skipped, column 2 maps to 1.67
        // and is compared.
        const double dScale = 96.0 / square.width();
        int nCompared = 0;
        int nMismatches = 0;
        for (int dy = 0; dy < square.height(); ++dy) {
            // The added half takes the centre of the screen pixel. It also keeps the result below
            // 96, so the truncated index stays inside the logo.
            const double sy = (dy + 0.5) * dScale;
            if (sy - std::floor(sy) < 0.25 || sy - std::floor(sy) > 0.75)
                continue;
            for (int dx = 0; dx < square.width(); ++dx) {
                const double sx = (dx + 0.5) * dScale;
                if (sx - std::floor(sx) < 0.25 || sx - std::floor(sx) > 0.75)
                    continue;
                ++nCompared;
                const QRgb shown = image.pixel(square.left() + dx, square.top() + dy);
                const QRgb wanted = logo.pixel(static_cast<int>(sx), static_cast<int>(sy));
                nMismatches += (shown & 0xFFFFFF) != (wanted & 0xFFFFFF) ? 1 : 0;
            }
        }
        // Keeps the test from passing because the edge filter skipped nearly everything. At a
        // scale of 1 each centre maps to a fraction of 0.5 and all 9216 pixels count.
        EXPECT_GT(nCompared, 1000);
        EXPECT_EQ(nMismatches, 0);
        // Beside the square, inside the wider rectangle, the background shows.
        for (int x = square.right() + 2; x < frame.right() - 2; ++x)
            EXPECT_EQ(image.pixel(x, square.center().y()) & 0xFFFFFF, 0u) << x;
    });
}

TEST_F(AboutDlgTest, AClickOnTheContactLineHandsTheMailLinkOncePerClick)
{
    CAboutDlg dlg;
    RunModal(dlg, [&] {
        QWidget* pLine = dlg.Control<QWidget>("contactLine");
        QTest::mouseClick(pLine, Qt::LeftButton, {}, pLine->rect().center());
        // Comparing the whole list checks the number of calls along with the link: a press and
        // release that each sent it would fail.
        EXPECT_EQ(m_urls, QStringList {QStringLiteral("mailto:") + Address()});
        // Anywhere on the line, also at its ends.
        QTest::mouseClick(pLine, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseClick(pLine, Qt::LeftButton, {}, QPoint(pLine->width() - 2, pLine->height() - 2));
        // The first click's entry is still in the list, so two more clicks make three.
        EXPECT_EQ(m_urls.size(), 3);
        EXPECT_TRUE(dlg.isVisible());
    });
}

TEST_F(AboutDlgTest, AClickElsewhereDoesNothing)
{
    CAboutDlg dlg;
    RunModal(dlg, [&] {
        // Without a position QTest clicks the centre of the widget.
        QTest::mouseClick(dlg.Control<QWidget>("versionLine"), Qt::LeftButton);
        QTest::mouseClick(dlg.Control<QWidget>("productLine"), Qt::LeftButton);
        const QRect line = Place(dlg, "contactLine");
        // Three pixels above the contact line in its middle column, which checks that the
        // clickable area ends with the line.
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(line.center().x(), line.top() - 3));
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, Place(dlg, "logoFrame").center());
        EXPECT_TRUE(m_urls.isEmpty());
        EXPECT_TRUE(dlg.isVisible());
    });
}

TEST_F(AboutDlgTest, ADesktopWithoutMailHandlerLeavesTheBoxOpenAndSilent)
{
    // The hook still records the link but reports that nobody took it.
    m_bHandlerAnswers = false;
    CAboutDlg dlg;
    RunModal(dlg, [&] {
        QTest::mouseClick(dlg.Control<QWidget>("contactLine"), Qt::LeftButton);
        // One entry: the refused link is not tried a second time.
        EXPECT_EQ(m_urls.size(), 1);
        EXPECT_TRUE(dlg.isVisible());
    });
    // Checked after the box has closed, so a warning raised on the way out would count too.
    EXPECT_TRUE(m_warnings.isEmpty());
}

TEST_F(AboutDlgTest, OkAndEscapeCloseTheBoxWithoutTouchingAnySetting)
{
    DisplayOptions options;
    // Known values for the date option and the menu, compared again after both ways of closing.
    options.bDate = true;
    State().state.options.Set(options);
    State().state.pizza.Set(MenuPizzaChoice(4));
    // A new box for each way of closing, as each round ends with the box closed.
    for (const bool bEscape : {false, true}) {
        CAboutDlg dlg;
        const int nResult = RunModal(dlg, [&] {
            if (bEscape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                QTest::mouseClick(dlg.Control<QPushButton>("ok"), Qt::LeftButton);
            // Checked before the lambda returns, so it is the key or the click that closed the
            // box.
            EXPECT_FALSE(dlg.isVisible());
        });
        // The two ways out stay distinguishable to the caller, though neither changes a setting.
        EXPECT_EQ(nResult, bEscape ? QDialog::Rejected : QDialog::Accepted);
    }
    EXPECT_TRUE(State().state.options.Values().bDate);
    EXPECT_FALSE(State().state.options.Values().bRound);
    EXPECT_EQ(State().state.pizza.Choice().nMenu, 4);
    EXPECT_TRUE(m_urls.isEmpty());
}

} // namespace
