// test_menudlg.cpp - the menu dialog: captions, sections, specials and lunch
// sets at their times, the first check, OK and Cancel, driven as a user would.
#include "support/testenv.h"

#include "base/snapshot.h"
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

constexpr int kFirstRadio = CMenuDlg::IDC_FIRST_RADIO; // + the pizza's index, 0..17
constexpr int kSpecialRadio = CMenuDlg::IDC_SPECIAL_RADIO;
constexpr int kLunchRadio = CMenuDlg::IDC_FIRST_LUNCH_RADIO; // + 0..2 for sets A..C
constexpr int kLastRadio = CMenuDlg::IDC_LAST_RADIO;

constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kCyan = qRgb(0, 255, 255);
constexpr QRgb kMagenta = qRgb(255, 0, 255);
constexpr QRgb kBlue = qRgb(0, 0, 255);

// Sets the wall clock and takes the snapshot, as the clock's wake-up would.
void SetTime(TestState& state, int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    FakeClock::Set(nYear, nMonth, nDay, nHour, nMinute, 0);
    state.Now();
}

// December 2026: the 5th and 12th are Saturdays, the 14th a Monday, the 23rd a Wednesday.
void SaturdayEveningOnThe5th(TestState& state) { SetTime(state, 2026, 12, 5, 20, 0); }
void SaturdayMorningOnThe12th(TestState& state) { SetTime(state, 2026, 12, 12, 10, 0); }
void MondayLunchOnThe14th(TestState& state) { SetTime(state, 2026, 12, 14, 11, 0); }
void NightOnThe23rd(TestState& state) { SetTime(state, 2026, 12, 23, 3, 20); }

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
    SaturdayEveningOnThe5th(State());
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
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
            {kLunchRadio, "Lunch Set - A     $18.00"},
            {kLunchRadio + 1, "Lunch Set - B     $16.25"},
            {kLunchRadio + 2, "Lunch Set - C     $16.75"},
        };
        for (const auto& row : lunch) {
            EXPECT_TRUE(Radio(dlg, row.nId)->isVisible()) << row.nId;
            EXPECT_FALSE(Radio(dlg, row.nId)->isEnabled()) << row.nId;
            EXPECT_EQ(Radio(dlg, row.nId)->text(), QString::fromLatin1(row.pszCaption));
        }
        EXPECT_FALSE(Radio(dlg, kSpecialRadio)->isVisible());

        // A greyed lunch set cannot be picked.
        ClickRadio(dlg, kLunchRadio);
        EXPECT_EQ(CheckedRadio(dlg), kFirstRadio);

        // Six headings in their colours; the special's heading is blank.
        const QImage image = Render(dlg);
        const struct
        {
            int nId;
            QRgb colour;
        } headings[] = {{CMenuDlg::IDC_STANDARD_HEADING, kGreen}, {CMenuDlg::IDC_LIGHT_HEADING, kYellow}, {CMenuDlg::IDC_SPICY_HEADING, kRed}, {CMenuDlg::IDC_SEAFOOD_HEADING, kCyan}, {CMenuDlg::IDC_JAPANESE_HEADING, kMagenta}, {CMenuDlg::IDC_LUNCH_HEADING, kYellow}};
        for (const auto& heading : headings)
            EXPECT_GT(CountColour(image, dlg.DlgItemRect(heading.nId), heading.colour), 10) << heading.nId;
        EXPECT_EQ(CountColour(image, dlg.DlgItemRect(CMenuDlg::IDC_SPECIAL_HEADING), kBlue), 0);
    });
}

// Under each painted heading, in its column and down to the next heading, the
// section's pizzas in menu order.
TEST_F(MenuDlgTest, EachHeadingListsItsSectionsPizzasInMenuOrder)
{
    MondayLunchOnThe14th(State());
    const struct
    {
        int nHeading;
        std::vector<QString> pizzas;
    } sections[] = {
        {CMenuDlg::IDC_STANDARD_HEADING, {"All-Star Meat", "Super Deluxe", "Harvest Deluxe", "Dominant Deluxe", "Great American", "American Special"}},
        {CMenuDlg::IDC_LIGHT_HEADING, {"All-Star Vegi", "Fresh Vegi", "Tropical Special", "Golden Delite"}},
        {CMenuDlg::IDC_SPICY_HEADING, {"Spicy Deluxe", "Mexican DX", "Tandoori Chicken"}},
        {CMenuDlg::IDC_SEAFOOD_HEADING, {"Seafood Special", "Seafood and Vegi", "Tuna Special"}},
        {CMenuDlg::IDC_JAPANESE_HEADING, {"Nasu Bacon", "Teriyaki Chicken"}},
        {CMenuDlg::IDC_LUNCH_HEADING, {"Lunch Set - A", "Lunch Set - B", "Lunch Set - C"}},
    };
    const int aHeadings[] = {CMenuDlg::IDC_STANDARD_HEADING, CMenuDlg::IDC_LIGHT_HEADING, CMenuDlg::IDC_SPICY_HEADING, CMenuDlg::IDC_SEAFOOD_HEADING, CMenuDlg::IDC_JAPANESE_HEADING, CMenuDlg::IDC_SPECIAL_HEADING, CMenuDlg::IDC_LUNCH_HEADING};
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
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
    SaturdayMorningOnThe12th(State());
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        QRadioButton* pSpecial = Radio(dlg, kSpecialRadio);
        EXPECT_TRUE(pSpecial->isVisible());
        EXPECT_TRUE(pSpecial->isEnabled());
        EXPECT_EQ(pSpecial->text(), QStringLiteral("Fisherman DX      $18.00"));
        EXPECT_GT(CountColour(Render(dlg), dlg.DlgItemRect(CMenuDlg::IDC_SPECIAL_HEADING), kBlue), 10);
    });
}

TEST_F(MenuDlgTest, CaptionsPadNamesToEighteenCharactersSoPricesFormAColumn)
{
    NightOnThe23rd(State()); // 03:20: the special is Tomato and Anchovy
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        EXPECT_EQ(Radio(dlg, kSpecialRadio)->text(), QStringLiteral("Tomato and Anchovy$16.25"));
        EXPECT_EQ(Radio(dlg, kFirstRadio + 0)->text(), QStringLiteral("Dominant Deluxe   $19.25"));
        EXPECT_EQ(Radio(dlg, kFirstRadio + 16)->text(), QStringLiteral("Harvest Deluxe    $23.50"));
        EXPECT_EQ(Radio(dlg, kFirstRadio + 10)->text(), QStringLiteral("All-Star Meat     $22.25"));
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
        void (*setTime)(TestState&);
        int nMenu;
        int nChecked;
    } cases[] = {
        {SaturdayEveningOnThe5th, -1, kFirstRadio + 0}, // made by order: Dominant Deluxe
        {SaturdayEveningOnThe5th, 0, kFirstRadio + 0},
        {SaturdayEveningOnThe5th, 5, kFirstRadio + 5},
        {SaturdayEveningOnThe5th, 17, kFirstRadio + 17},
        {SaturdayMorningOnThe12th, 26, kSpecialRadio}, // the special offered now
        {NightOnThe23rd, 28, kFirstRadio + 0},           // a special, but not the one offered
        {SaturdayEveningOnThe5th, 27, kFirstRadio + 0},  // no special at all
        {MondayLunchOnThe14th, 31, kLunchRadio + 1},
        {SaturdayEveningOnThe5th, 31, kFirstRadio + 0},  // lunch set outside lunch time
        {SaturdayEveningOnThe5th, 20, kFirstRadio + 0},  // no pizza of the menu
        {SaturdayEveningOnThe5th, 33, kFirstRadio + 0},
        {SaturdayEveningOnThe5th, -5, kFirstRadio + 0},
    };
    for (const auto& c : cases) {
        c.setTime(State());
        State().state.pizza.Set(PizzaChoice {c.nMenu, {}});
        const auto pDlg = NewMenuDlg();
        CMenuDlg& dlg = *pDlg;
        RunModal(dlg, [&] { EXPECT_EQ(CheckedRadio(dlg), c.nChecked) << "menu " << c.nMenu; });
        EXPECT_FALSE(dlg.m_bOrdered);
        EXPECT_EQ(State().state.pizza.Choice().nMenu, c.nMenu);
    }
}

TEST_F(MenuDlgTest, OkMakesTheClickedPizzaTheChoice)
{
    const struct
    {
        void (*setTime)(TestState&);
        int nRadio;
        int nMenu;
    } cases[] = {
        {SaturdayEveningOnThe5th, kFirstRadio + 7, 7},
        {SaturdayEveningOnThe5th, kFirstRadio + 17, 17},
        {SaturdayEveningOnThe5th, kFirstRadio + 11, 11},
        {SaturdayMorningOnThe12th, kSpecialRadio, 26},
        {NightOnThe23rd, kSpecialRadio, 29},
        {MondayLunchOnThe14th, kLunchRadio, 30},
        {MondayLunchOnThe14th, kLunchRadio + 2, 32},
    };
    for (const auto& c : cases) {
        c.setTime(State());
        State().state.pizza.Set(MadeByOrderChoice({}));
        const auto pDlg = NewMenuDlg();
        CMenuDlg& dlg = *pDlg;
        const int nResult = RunModal(dlg, [&] {
            ClickRadio(dlg, c.nRadio);
            EXPECT_EQ(CheckedRadio(dlg), c.nRadio);
            ClickButton(dlg, IDOK);
        });
        EXPECT_EQ(nResult, IDOK);
        EXPECT_TRUE(dlg.m_bOrdered) << c.nRadio;
        EXPECT_EQ(dlg.Choice().nMenu, c.nMenu) << c.nRadio;
    }
}

TEST_F(MenuDlgTest, OkWithoutTouchingTurnsMadeByOrderIntoDominantDeluxe)
{
    SaturdayEveningOnThe5th(State());
    State().state.pizza.Set(MadeByOrderChoice({}));
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] { ClickButton(dlg, IDOK); });
    EXPECT_TRUE(dlg.m_bOrdered);
    EXPECT_EQ(dlg.Choice().nMenu, 0);
}

TEST_F(MenuDlgTest, ASpecialThatEndsWhileOpenGivesSpicyDeluxeAndLosesItsHeading)
{
    SetTime(State(), 2026, 12, 12, 23, 59); // Fisherman DX, the last minute of the 12th
    State().state.pizza.Set(MenuPizzaChoice(3));
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        ClickRadio(dlg, kSpecialRadio);
        EXPECT_GT(CountColour(Render(dlg), dlg.DlgItemRect(CMenuDlg::IDC_SPECIAL_HEADING), kBlue), 10);

        SetTime(State(), 2026, 12, 13, 0, 0); // the clock's wake-up moves on
        dlg.UpdateSpecialHeading();            // and tells the open dialog
        // The heading goes; the radio stays as it was.
        EXPECT_EQ(CountColour(Render(dlg), dlg.DlgItemRect(CMenuDlg::IDC_SPECIAL_HEADING), kBlue), 0);
        EXPECT_TRUE(Radio(dlg, kSpecialRadio)->isVisible());
        ClickButton(dlg, IDOK);
    });
    EXPECT_TRUE(dlg.m_bOrdered);
    EXPECT_EQ(dlg.Choice().nMenu, 1);
}

TEST_F(MenuDlgTest, LunchSetsStaySelectableAfterLunchTimeEndsWhileOpen)
{
    SetTime(State(), 2026, 12, 18, 15, 59); // Friday
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        SetTime(State(), 2026, 12, 18, 16, 0);
        ClickRadio(dlg, kLunchRadio + 1);
        ClickButton(dlg, IDOK);
    });
    EXPECT_EQ(dlg.Choice().nMenu, 31);
}

TEST_F(MenuDlgTest, CancelAndEscapeChangeNothing)
{
    SaturdayEveningOnThe5th(State());
    ToppingFlags toppings {};
    toppings[3] = true;
    toppings[25] = true;
    State().state.pizza.Set(MadeByOrderChoice(toppings));

    for (const bool bEscape : {false, true}) {
        const auto pDlg = NewMenuDlg();
        CMenuDlg& dlg = *pDlg;
        const int nResult = RunModal(dlg, [&] {
            ClickRadio(dlg, kFirstRadio + 12);
            if (bEscape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                ClickButton(dlg, IDCANCEL);
            EXPECT_FALSE(dlg.isVisible());
        });
        EXPECT_EQ(nResult, IDCANCEL);
        EXPECT_FALSE(dlg.m_bOrdered);
        EXPECT_EQ(State().state.pizza.Choice().nMenu, -1);
        EXPECT_EQ(State().state.pizza.Choice().aTopping, toppings);
    }
}

TEST_F(MenuDlgTest, EveryCaptionFitsItsRadio)
{
    NightOnThe23rd(State()); // the longest special name is listed
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        for (int nId = kFirstRadio; nId <= kLastRadio; ++nId) {
            const QRadioButton* pRadio = Radio(dlg, nId);
            EXPECT_TRUE(TextFits(pRadio, QStyle::SE_RadioButtonContents)) << nId;
            EXPECT_TRUE(dlg.rect().contains(pRadio->geometry())) << nId;
        }
    });
}

} // namespace
