// test_menudlg.cpp - the menu dialog: captions, sections, specials and lunch
// sets at their times, the first check, OK and Cancel, driven as a user would.
#include "support/testenv.h"

#include "app/core/snapshot.h"
#include "menu/core/catalogue.h"
#include "menu/menudlg.h"

#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kFirstRadio = 2100;
constexpr int kSpecialRadio = 2118;
constexpr int kLastRadio = 2121;

constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kCyan = qRgb(0, 255, 255);
constexpr QRgb kMagenta = qRgb(255, 0, 255);
constexpr QRgb kBlue = qRgb(0, 0, 255);

// Sets the wall clock and takes the snapshot, as the main window's tick would.
void SetTime(int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    FakeClock::Set(nYear, nMonth, nDay, nHour, nMinute, 0);
    UpdateClockSnapshot();
}

// December 2026: the 5th and 12th are Saturdays, the 14th a Monday, the 23rd a Wednesday.
void SaturdayEveningOnThe5th() { SetTime(2026, 12, 5, 20, 0); }
void SaturdayMorningOnThe12th() { SetTime(2026, 12, 12, 10, 0); }
void MondayLunchOnThe14th() { SetTime(2026, 12, 14, 11, 0); }
void NightOnThe23rd() { SetTime(2026, 12, 23, 3, 20); }

QRadioButton* Radio(const CMenuDlg& dlg, int nId) { return dlg.DlgItem<QRadioButton>(nId); }

int CheckedRadio(const CMenuDlg& dlg)
{
    for (int nId = kFirstRadio; nId <= kLastRadio; ++nId) {
        if (Radio(dlg, nId)->isChecked())
            return nId;
    }
    return 0;
}

// Clicks a radio on its indicator, where a person would.
void ClickRadio(const CMenuDlg& dlg, int nId)
{
    QRadioButton* pRadio = Radio(dlg, nId);
    QTest::mouseClick(pRadio, Qt::LeftButton, {}, QPoint(6, pRadio->height() / 2));
}

void ClickButton(const CMenuDlg& dlg, int nId) { QTest::mouseClick(dlg.DlgItem<QPushButton>(nId), Qt::LeftButton); }

// Pixels of exactly this colour inside a rectangle of the rendered dialog.
int CountColour(const QImage& image, const QRect& rect, QRgb colour)
{
    int nCount = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            nCount += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return nCount;
}

// Whether a button's caption fits the room its style leaves beside the
// indicator (trailing padding may be cut: it shows nothing).
bool TextFits(const QAbstractButton* pButton, QStyle::SubElement contents)
{
    QStyleOptionButton option;
    option.initFrom(pButton);
    option.text = pButton->text();
    const QRect room = pButton->style()->subElementRect(contents, &option, pButton);
    const QFontMetrics metrics(pButton->font());
    return metrics.horizontalAdvance(pButton->text().trimmed()) <= room.width() && metrics.height() <= room.height();
}

QImage Render(CMenuDlg& dlg) { return dlg.grab().toImage().convertToFormat(QImage::Format_RGB32); }

using MenuDlgTest = AppTest;

TEST_F(MenuDlgTest, WithoutSpecialOrLunchEighteenPizzasAreOfferedAndLunchIsGreyed)
{
    SaturdayEveningOnThe5th();
    CMenuDlg dlg;
    RunModal(dlg, [&] {
        int nEnabled = 0;
        for (int nId = kFirstRadio; nId <= kLastRadio; ++nId)
            nEnabled += Radio(dlg, nId)->isVisible() && Radio(dlg, nId)->isEnabled() ? 1 : 0;
        EXPECT_EQ(nEnabled, 18);

        const struct
        {
            int nId;
            const char* pszCaption;
        } lunch[] = {
            {2119, "Lunch Set - A     $18.00"},
            {2120, "Lunch Set - B     $16.25"},
            {2121, "Lunch Set - C     $16.75"},
        };
        for (const auto& row : lunch) {
            EXPECT_TRUE(Radio(dlg, row.nId)->isVisible()) << row.nId;
            EXPECT_FALSE(Radio(dlg, row.nId)->isEnabled()) << row.nId;
            EXPECT_EQ(Radio(dlg, row.nId)->text(), QString::fromLatin1(row.pszCaption));
        }
        EXPECT_FALSE(Radio(dlg, kSpecialRadio)->isVisible());

        // A greyed lunch set cannot be picked.
        ClickRadio(dlg, 2119);
        EXPECT_EQ(CheckedRadio(dlg), kFirstRadio);

        // Six headings in their colours; the special's heading is blank.
        const QImage image = Render(dlg);
        const struct
        {
            int nId;
            QRgb colour;
        } headings[] = {{1090, kGreen}, {1091, kYellow}, {1092, kRed}, {1093, kCyan}, {1094, kMagenta}, {1097, kYellow}};
        for (const auto& heading : headings)
            EXPECT_GT(CountColour(image, dlg.DlgItemRect(heading.nId), heading.colour), 10) << heading.nId;
        EXPECT_EQ(CountColour(image, dlg.DlgItemRect(1095), kBlue), 0);
    });
}

// Under each painted heading, in its column and down to the next heading, the
// section's pizzas in menu order.
TEST_F(MenuDlgTest, EachHeadingListsItsSectionsPizzasInMenuOrder)
{
    MondayLunchOnThe14th();
    const struct
    {
        int nHeading;
        std::vector<QString> pizzas;
    } sections[] = {
        {1090, {"All-Star Meat", "Super Deluxe", "Harvest Deluxe", "Dominant Deluxe", "Great American", "American Special"}},
        {1091, {"All-Star Vegi", "Fresh Vegi", "Tropical Special", "Golden Delite"}},
        {1092, {"Spicy Deluxe", "Mexican DX", "Tandoori Chicken"}},
        {1093, {"Seafood Special", "Seafood and Vegi", "Tuna Special"}},
        {1094, {"Nasu Bacon", "Teriyaki Chicken"}},
        {1097, {"Lunch Set - A", "Lunch Set - B", "Lunch Set - C"}},
    };
    const int aHeadings[] = {1090, 1091, 1092, 1093, 1094, 1095, 1097};
    CMenuDlg dlg;
    RunModal(dlg, [&] {
        for (const auto& section : sections) {
            const QRect heading = dlg.DlgItemRect(section.nHeading);
            // The next heading below in the same column, else the dialog's bottom.
            int nBottom = dlg.height();
            for (const int nOther : aHeadings) {
                const QRect other = dlg.DlgItemRect(nOther);
                if (other.left() == heading.left() && other.top() > heading.top())
                    nBottom = std::min(nBottom, other.top());
            }
            std::vector<std::pair<int, QString>> found;
            for (int nId = kFirstRadio; nId <= kLastRadio; ++nId) {
                const QRect radio = dlg.DlgItemRect(nId);
                if (std::abs(radio.left() - heading.left()) < 30 && radio.top() > heading.top() && radio.top() < nBottom)
                    found.emplace_back(radio.top(), Radio(dlg, nId)->text().left(18).trimmed());
            }
            std::sort(found.begin(), found.end());
            std::vector<QString> names;
            for (const auto& entry : found)
                names.push_back(entry.second);
            EXPECT_EQ(names, section.pizzas) << "heading " << section.nHeading;
        }
    });
}

TEST_F(MenuDlgTest, OnThe12thFishermanDxIsTheSpecialUnderABlueHeading)
{
    SaturdayMorningOnThe12th();
    CMenuDlg dlg;
    RunModal(dlg, [&] {
        QRadioButton* pSpecial = Radio(dlg, kSpecialRadio);
        EXPECT_TRUE(pSpecial->isVisible());
        EXPECT_TRUE(pSpecial->isEnabled());
        EXPECT_EQ(pSpecial->text(), QStringLiteral("Fisherman DX      $18.00"));
        EXPECT_GT(CountColour(Render(dlg), dlg.DlgItemRect(1095), kBlue), 10);
    });
}

TEST_F(MenuDlgTest, CaptionsPadNamesToEighteenCharactersSoPricesFormAColumn)
{
    NightOnThe23rd(); // 03:20: the special is Tomato and Anchovy
    CMenuDlg dlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(Radio(dlg, kSpecialRadio)->text(), QStringLiteral("Tomato and Anchovy$16.25"));
        EXPECT_EQ(Radio(dlg, 2100)->text(), QStringLiteral("Dominant Deluxe   $19.25"));
        EXPECT_EQ(Radio(dlg, 2116)->text(), QStringLiteral("Harvest Deluxe    $23.50"));
        EXPECT_EQ(Radio(dlg, 2110)->text(), QStringLiteral("All-Star Meat     $22.25"));
        // Every caption has its price at column 18.
        for (int nId = kFirstRadio; nId <= kLastRadio; ++nId) {
            const QString text = Radio(dlg, nId)->text();
            EXPECT_EQ(text.indexOf(QLatin1Char('$')), 18) << qPrintable(text);
            EXPECT_EQ(text.size(), 24) << qPrintable(text);
        }
    });
}

TEST_F(MenuDlgTest, TheFirstCheckFollowsTheStoredChoiceAndTheTime)
{
    const struct
    {
        void (*setTime)();
        int nMenu;
        int nChecked;
    } cases[] = {
        {SaturdayEveningOnThe5th, -1, 2100}, // made by order: Dominant Deluxe
        {SaturdayEveningOnThe5th, 0, 2100},
        {SaturdayEveningOnThe5th, 5, 2105},
        {SaturdayEveningOnThe5th, 17, 2117},
        {SaturdayMorningOnThe12th, 26, 2118}, // the special offered now
        {NightOnThe23rd, 28, 2100},           // a special, but not the one offered
        {SaturdayEveningOnThe5th, 27, 2100},  // no special at all
        {MondayLunchOnThe14th, 31, 2120},
        {SaturdayEveningOnThe5th, 31, 2100},  // lunch set outside lunch time
        {SaturdayEveningOnThe5th, 20, 2100},  // no pizza of the menu
        {SaturdayEveningOnThe5th, 33, 2100},
        {SaturdayEveningOnThe5th, -5, 2100},
    };
    for (const auto& c : cases) {
        c.setTime();
        g_nMenu = c.nMenu;
        CMenuDlg dlg;
        RunModal(dlg, [&] { EXPECT_EQ(CheckedRadio(dlg), c.nChecked) << "g_nMenu " << c.nMenu; });
        EXPECT_FALSE(dlg.m_bOrdered);
        EXPECT_EQ(g_nMenu, c.nMenu);
    }
}

TEST_F(MenuDlgTest, OkMakesTheClickedPizzaTheChoice)
{
    const struct
    {
        void (*setTime)();
        int nRadio;
        int nMenu;
    } cases[] = {
        {SaturdayEveningOnThe5th, 2107, 7},
        {SaturdayEveningOnThe5th, 2117, 17},
        {SaturdayEveningOnThe5th, 2111, 11},
        {SaturdayMorningOnThe12th, 2118, 26},
        {NightOnThe23rd, 2118, 29},
        {MondayLunchOnThe14th, 2119, 30},
        {MondayLunchOnThe14th, 2121, 32},
    };
    for (const auto& c : cases) {
        c.setTime();
        g_nMenu = -1;
        CMenuDlg dlg;
        const int nResult = RunModal(dlg, [&] {
            ClickRadio(dlg, c.nRadio);
            EXPECT_EQ(CheckedRadio(dlg), c.nRadio);
            ClickButton(dlg, IDOK);
        });
        EXPECT_EQ(nResult, IDOK);
        EXPECT_TRUE(dlg.m_bOrdered) << c.nRadio;
        EXPECT_EQ(g_nMenu, c.nMenu) << c.nRadio;
    }
}

TEST_F(MenuDlgTest, OkWithoutTouchingTurnsMadeByOrderIntoDominantDeluxe)
{
    SaturdayEveningOnThe5th();
    g_nMenu = -1;
    CMenuDlg dlg;
    RunModal(dlg, [&] { ClickButton(dlg, IDOK); });
    EXPECT_TRUE(dlg.m_bOrdered);
    EXPECT_EQ(g_nMenu, 0);
}

TEST_F(MenuDlgTest, ASpecialThatEndsWhileOpenGivesSpicyDeluxeAndLosesItsHeading)
{
    SetTime(2026, 12, 12, 23, 59); // Fisherman DX, the last minute of the 12th
    g_nMenu = 3;
    CMenuDlg dlg;
    RunModal(dlg, [&] {
        ClickRadio(dlg, kSpecialRadio);
        EXPECT_GT(CountColour(Render(dlg), dlg.DlgItemRect(1095), kBlue), 10);

        SetTime(2026, 12, 13, 0, 0); // the main window's tick moves on
        // The heading is decided on every paint; the radio stays as it was.
        EXPECT_EQ(CountColour(Render(dlg), dlg.DlgItemRect(1095), kBlue), 0);
        EXPECT_TRUE(Radio(dlg, kSpecialRadio)->isVisible());
        ClickButton(dlg, IDOK);
    });
    EXPECT_TRUE(dlg.m_bOrdered);
    EXPECT_EQ(g_nMenu, 1);
}

TEST_F(MenuDlgTest, LunchSetsStaySelectableAfterLunchTimeEndsWhileOpen)
{
    SetTime(2026, 12, 18, 15, 59); // Friday
    CMenuDlg dlg;
    RunModal(dlg, [&] {
        SetTime(2026, 12, 18, 16, 0);
        ClickRadio(dlg, 2120);
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(g_nMenu, 31);
}

TEST_F(MenuDlgTest, CancelAndEscapeChangeNothing)
{
    SaturdayEveningOnThe5th();
    g_nMenu = -1;
    g_aTopping.fill(0);
    g_aTopping[3] = 1;
    g_aTopping[25] = 1;
    const auto toppings = g_aTopping;

    for (const bool bEscape : {false, true}) {
        CMenuDlg dlg;
        const int nResult = RunModal(dlg, [&] {
            ClickRadio(dlg, 2112);
            if (bEscape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                ClickButton(dlg, IDCANCEL);
            EXPECT_FALSE(dlg.isVisible());
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_FALSE(dlg.m_bOrdered);
        EXPECT_EQ(g_nMenu, -1);
        EXPECT_EQ(g_aTopping, toppings);
    }
}

TEST_F(MenuDlgTest, EveryCaptionFitsItsRadio)
{
    NightOnThe23rd(); // the longest special name is listed
    CMenuDlg dlg;
    RunModal(dlg, [&] {
        for (int nId = kFirstRadio; nId <= kLastRadio; ++nId) {
            const QRadioButton* pRadio = Radio(dlg, nId);
            EXPECT_TRUE(TextFits(pRadio, QStyle::SE_RadioButtonContents)) << nId;
            EXPECT_TRUE(dlg.rect().contains(pRadio->geometry())) << nId;
        }
    });
}

} // namespace
