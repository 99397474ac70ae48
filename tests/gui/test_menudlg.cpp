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
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace {

// The radios: "pizza0".."pizza17" by the pizza's index, the special, and
// "lunch0".."lunch2" for sets A..C.
std::string Pizza(int nMenu) { return "pizza" + std::to_string(nMenu); }
std::string Lunch(int nSet) { return "lunch" + std::to_string(nSet); }
const std::string kSpecialRadio = "special";

// The order is pizzas, special, lunch sets: 18 + 1 + 3 = 22 names. Hidden and greyed radios are
// included, so callers that care about those states must check them themselves.
std::vector<std::string> AllRadios()
{
    std::vector<std::string> names;
    for (int nMenu = 0; nMenu <= 17; ++nMenu)
        names.push_back(Pizza(nMenu));
    names.push_back(kSpecialRadio);
    for (int nSet = 0; nSet <= 2; ++nSet)
        names.push_back(Lunch(nSet));
    return names;
}

// Pure colours, compared exactly by CountColour. The light and lunch headings share yellow, so
// only the rectangle searched tells them apart.
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kYellow = qRgb(255, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kCyan = qRgb(0, 255, 255);
constexpr QRgb kMagenta = qRgb(255, 0, 255);
constexpr QRgb kBlue = qRgb(0, 0, 255);

// Sets the wall clock and takes the snapshot, as the clock's wake-up would.
void SetTime(TestState& state, int nYear, int nMonth, int nDay, int nHour, int nMinute)
{
    // The clock must be set before Now(), because the snapshot is taken from the time in force at
    // that moment. Seconds are fixed at zero here, so a test that needs them sets the clock
    // itself.
    FakeClock::Set(nYear, nMonth, nDay, nHour, nMinute, 0);
    state.Now();
}

// December 2026: the 5th and 12th are Saturdays, the 14th a Monday, the 23rd a Wednesday.
void SaturdayEveningOnThe5th(TestState& state) { SetTime(state, 2026, 12, 5, 20, 0); }
void SaturdayMorningOnThe12th(TestState& state) { SetTime(state, 2026, 12, 12, 10, 0); }
void MondayLunchOnThe14th(TestState& state) { SetTime(state, 2026, 12, 14, 11, 0); }
void NightOnThe23rd(TestState& state) { SetTime(state, 2026, 12, 23, 3, 20); }

// The helpers dereference the result at once, so the name must be that of a radio in the dialog.
QRadioButton* Radio(const CMenuDlg& dlg, const std::string& name) { return dlg.Control<QRadioButton>(name.c_str()); }

// Returns the first checked radio in AllRadios order, so a second checked one would go unnoticed.
// With none checked the result is an empty string, which equals no radio's name and makes a
// comparison fail.
std::string CheckedRadio(const CMenuDlg& dlg)
{
    for (const std::string& name : AllRadios()) {
        if (Radio(dlg, name)->isChecked())
            return name;
    }
    return {};
}

// Clicks a radio on its indicator, where a person would.
void ClickRadio(const CMenuDlg& dlg, const std::string& name)
{
    QRadioButton* pRadio = Radio(dlg, name);
    // Six pixels from the left edge at half the height lands on the indicator in a left-to-right
    // layout. Qt gives a disabled radio no click, which the greyed lunch set test relies on.
    QTest::mouseClick(pRadio, Qt::LeftButton, {}, QPoint(6, pRadio->height() / 2));
}

void ClickButton(const CMenuDlg& dlg, const char* pszName)
{
    QTest::mouseClick(dlg.Control<QPushButton>(pszName), Qt::LeftButton);
}

// Where a control lies in the dialog.
QRect Place(const CMenuDlg& dlg, const std::string& name) { return dlg.Control<QWidget>(name.c_str())->geometry(); }

// Pixels of exactly this colour inside a rectangle of the rendered dialog.
int CountColour(const QImage& image, const QRect& rect, QRgb colour)
{
    // The rectangle is in dialog coordinates and is used directly on the image, so one image pixel
    // must stand for one dialog unit. Alpha is masked off on both sides. Blended pixels at the
    // edges of letters don't count, so callers ask for more than 10 matches, not an exact number.
    int nCount = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=.
    // With left 10 and width 5, x runs from 10 to 14.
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
    // initFrom() fills in what belongs to any widget, such as rectangle, state and font metrics.
    // The caption is a button's own and has to be added by hand.
    QStyleOptionButton option;
    option.initFrom(pButton);
    option.text = pButton->text();
    const QRect room = pButton->style()->subElementRect(contents, &option, pButton);
    const QFontMetrics metrics(pButton->font());
    return metrics.horizontalAdvance(pButton->text().trimmed()) <= room.width() && metrics.height() <= room.height();
}

// grab() runs the paint code of the dialog and its children, so the image shows the headings as
// they would be painted now, not as they last appeared on screen.
QImage Render(CMenuDlg& dlg) { return dlg.grab().toImage().convertToFormat(QImage::Format_RGB32); }

using MenuDlgTest = AppTest;

TEST_F(MenuDlgTest, WithoutSpecialOrLunchEighteenPizzasAreOfferedAndLunchIsGreyed)
{
    // The time is set before the dialog is built, here and in the other tests, because which
    // radios are offered is settled for the time at which it opens.
    SaturdayEveningOnThe5th(State());
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    // The checks run while the dialog is open, since Qt reports the children of a hidden window as
    // not visible.
    RunModal(dlg, [&] {
        int nEnabled = 0;
        for (const std::string& name : AllRadios())
            nEnabled += Radio(dlg, name)->isVisible() && Radio(dlg, name)->isEnabled() ? 1 : 0;
        // Of the 22 radios the special is hidden and the three lunch sets are greyed, which leaves
        // 22 - 1 - 3 = 18.
        EXPECT_EQ(nEnabled, 18);

        const struct
        {
            std::string name;
            const char* pszCaption;
        } lunch[] = {
            {Lunch(0), "Lunch Set - A     $18.00"},
            {Lunch(1), "Lunch Set - B     $16.25"},
            {Lunch(2), "Lunch Set - C     $16.75"},
        };
        for (const auto& row : lunch) {
            EXPECT_TRUE(Radio(dlg, row.name)->isVisible()) << row.name;
            EXPECT_FALSE(Radio(dlg, row.name)->isEnabled()) << row.name;
            EXPECT_EQ(Radio(dlg, row.name)->text(), QString::fromLatin1(row.pszCaption));
        }
        EXPECT_FALSE(Radio(dlg, kSpecialRadio)->isVisible());

        // A greyed lunch set cannot be picked.
        ClickRadio(dlg, Lunch(0));
        // The check is still on the first pizza, so the click on the greyed set neither moved nor
        // cleared it.
        EXPECT_EQ(CheckedRadio(dlg), Pizza(0));

        // Six headings in their colours; the special's heading is blank.
        const QImage image = Render(dlg);
        const struct
        {
            const char* pszName;
            QRgb colour;
        } headings[] = {{"standardHeading", kGreen}, {"lightHeading", kYellow}, {"spicyHeading", kRed}, {"seafoodHeading", kCyan}, {"japaneseHeading", kMagenta}, {"lunchHeading", kYellow}};
        for (const auto& heading : headings)
            EXPECT_GT(CountColour(image, Place(dlg, heading.pszName), heading.colour), 10) << heading.pszName;
        EXPECT_EQ(CountColour(image, Place(dlg, "specialHeading"), kBlue), 0);
    });
}

// Under each painted heading, in its column and down to the next heading, the
// section's pizzas in menu order.
TEST_F(MenuDlgTest, EachHeadingListsItsSectionsPizzasInMenuOrder)
{
    MondayLunchOnThe14th(State());
    const struct
    {
        const char* pszHeading;
        std::vector<QString> pizzas;
    } sections[] = {
        {"standardHeading", {"All-Star Meat", "Super Deluxe", "Harvest Deluxe", "Dominant Deluxe", "Great American", "American Special"}},
        {"lightHeading", {"All-Star Vegi", "Fresh Vegi", "Tropical Special", "Golden Delite"}},
        {"spicyHeading", {"Spicy Deluxe", "Mexican DX", "Tandoori Chicken"}},
        {"seafoodHeading", {"Seafood Special", "Seafood and Vegi", "Tuna Special"}},
        {"japaneseHeading", {"Nasu Bacon", "Teriyaki Chicken"}},
        {"lunchHeading", {"Lunch Set - A", "Lunch Set - B", "Lunch Set - C"}},
    };
    // The special's heading has no section of its own above, but it is needed here as a possible
    // lower limit for a section in the same column.
    const char* const aHeadings[] = {"standardHeading", "lightHeading", "spicyHeading", "seafoodHeading", "japaneseHeading", "specialHeading", "lunchHeading"};
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        for (const auto& section : sections) {
            const QRect heading = Place(dlg, section.pszHeading);
            // The next heading below in the same column, else the dialog's bottom.
            int nBottom = dlg.height();
            // The order of the array doesn't matter, as the smallest top below the heading wins.
            // With tops 10, 90 and 170 in one column, the heading at 10 gets 90. A heading never
            // limits itself, because its top isn't greater than its own.
            for (const char* pszOther : aHeadings) {
                const QRect other = Place(dlg, pszOther);
                if (other.left() == heading.left() && other.top() > heading.top())
                    nBottom = std::min(nBottom, other.top());
            }
            std::vector<std::pair<int, QString>> found;
            for (const std::string& name : AllRadios()) {
                const QRect radio = Place(dlg, name);
                // Headings in a column share their left edge exactly, while radios may be up to 29
                // pixels off it. The first 18 characters of the caption are the padded name, so
                // the price is dropped before trimming.
                if (std::abs(radio.left() - heading.left()) < 30 && radio.top() > heading.top() && radio.top() < nBottom)
                    found.emplace_back(radio.top(), Radio(dlg, name)->text().left(18).trimmed());
            }
            // Sorting by top gives the order on screen, which is not the order of the indexes:
            // Harvest Deluxe is pizza 16 but stands above Dominant Deluxe, pizza 0.
            std::sort(found.begin(), found.end());
            std::vector<QString> names;
            for (const auto& entry : found)
                names.push_back(entry.second);
            // Comparing whole lists catches a missing or extra pizza as well as a wrong order.
            EXPECT_EQ(names, section.pizzas) << "heading " << section.pszHeading;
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
        // The name has 12 characters, so six spaces bring the price to column 18.
        EXPECT_EQ(pSpecial->text(), QStringLiteral("Fisherman DX      $18.00"));
        EXPECT_GT(CountColour(Render(dlg), Place(dlg, "specialHeading"), kBlue), 10);
    });
}

TEST_F(MenuDlgTest, CaptionsPadNamesToEighteenCharactersSoPricesFormAColumn)
{
    NightOnThe23rd(State()); // 03:20: the special is Tomato and Anchovy
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        // This name is exactly 18 characters long, so no space is left before the price.
        EXPECT_EQ(Radio(dlg, kSpecialRadio)->text(), QStringLiteral("Tomato and Anchovy$16.25"));
        EXPECT_EQ(Radio(dlg, Pizza(0))->text(), QStringLiteral("Dominant Deluxe   $19.25"));
        EXPECT_EQ(Radio(dlg, Pizza(16))->text(), QStringLiteral("Harvest Deluxe    $23.50"));
        EXPECT_EQ(Radio(dlg, Pizza(10))->text(), QStringLiteral("All-Star Meat     $22.25"));
        // Every caption has its price at column 18.
        for (const std::string& name : AllRadios()) {
            const QString text = Radio(dlg, name)->text();
            EXPECT_EQ(text.indexOf(QLatin1Char('$')), 18) << qPrintable(text);
            // 18 characters of name and six of price, such as "$16.25", make 24. The greyed lunch
            // sets are held to this too.
            EXPECT_EQ(text.size(), 24) << qPrintable(text);
        }
    });
}

TEST_F(MenuDlgTest, TheFirstCheckFollowsTheStoredChoiceAndTheTime)
{
    // In these cases -1 is made by order, 0 to 17 are the pizzas, 26 to 28 are specials and 30
    // onwards the lunch sets, of which 31 is B. 20, 33 and -5 belong to no radio. A choice that
    // can't be offered at the time falls back to pizza 0.
    const struct
    {
        void (*setTime)(TestState&);
        int nMenu;
        std::string checked;
    } cases[] = {
        {SaturdayEveningOnThe5th, -1, Pizza(0)}, // made by order: Dominant Deluxe
        {SaturdayEveningOnThe5th, 0, Pizza(0)},
        {SaturdayEveningOnThe5th, 5, Pizza(5)},
        {SaturdayEveningOnThe5th, 17, Pizza(17)},
        {SaturdayMorningOnThe12th, 26, kSpecialRadio}, // the special offered now
        {NightOnThe23rd, 28, Pizza(0)},          // a special, but not the one offered
        {SaturdayEveningOnThe5th, 27, Pizza(0)}, // no special at all
        {MondayLunchOnThe14th, 31, Lunch(1)},
        {SaturdayEveningOnThe5th, 31, Pizza(0)}, // lunch set outside lunch time
        {SaturdayEveningOnThe5th, 20, Pizza(0)}, // no pizza of the menu
        {SaturdayEveningOnThe5th, 33, Pizza(0)},
        {SaturdayEveningOnThe5th, -5, Pizza(0)},
    };
    for (const auto& c : cases) {
        c.setTime(State());
        State().state.pizza.Set(PizzaChoice {c.nMenu, {}});
        const auto pDlg = NewMenuDlg();
        CMenuDlg& dlg = *pDlg;
        RunModal(dlg, [&] { EXPECT_EQ(CheckedRadio(dlg), c.checked) << "menu " << c.nMenu; });
        EXPECT_FALSE(dlg.m_bOrdered);
        // The fallback touches the radios but not the stored choice: lunch set 31 opened in the
        // evening shows pizza 0 checked, yet 31 is still stored.
        EXPECT_EQ(State().state.pizza.Choice().nMenu, c.nMenu);
    }
}

TEST_F(MenuDlgTest, OkMakesTheClickedPizzaTheChoice)
{
    const struct
    {
        void (*setTime)(TestState&);
        std::string radio;
        int nMenu;
    } cases[] = {
        {SaturdayEveningOnThe5th, Pizza(7), 7},
        {SaturdayEveningOnThe5th, Pizza(17), 17},
        {SaturdayEveningOnThe5th, Pizza(11), 11},
        {SaturdayMorningOnThe12th, kSpecialRadio, 26},
        {NightOnThe23rd, kSpecialRadio, 29},
        {MondayLunchOnThe14th, Lunch(0), 30},
        {MondayLunchOnThe14th, Lunch(2), 32},
    };
    for (const auto& c : cases) {
        c.setTime(State());
        // Made by order opens with pizza 0 checked, and no case expects 0, so a click that had no
        // effect can't pass.
        State().state.pizza.Set(MadeByOrderChoice({}));
        const auto pDlg = NewMenuDlg();
        CMenuDlg& dlg = *pDlg;
        const int nResult = RunModal(dlg, [&] {
            ClickRadio(dlg, c.radio);
            // Checked before OK, so that a failed click can be told from a wrong number taken from
            // the right radio.
            EXPECT_EQ(CheckedRadio(dlg), c.radio);
            ClickButton(dlg, "ok");
        });
        EXPECT_EQ(nResult, QDialog::Accepted);
        EXPECT_TRUE(dlg.m_bOrdered) << c.radio;
        EXPECT_EQ(dlg.Choice().nMenu, c.nMenu) << c.radio;
    }
}

TEST_F(MenuDlgTest, OkWithoutTouchingTurnsMadeByOrderIntoDominantDeluxe)
{
    SaturdayEveningOnThe5th(State());
    State().state.pizza.Set(MadeByOrderChoice({}));
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] { ClickButton(dlg, "ok"); });
    EXPECT_TRUE(dlg.m_bOrdered);
    // OK takes the radio that is checked, even if the dialog checked it itself, so -1 becomes 0.
    EXPECT_EQ(dlg.Choice().nMenu, 0);
}

// A special that ends while the dialog is open keeps its radio, but the next
// repaint shows no heading, and OK on the radio chooses pizza 1 (Spicy
// Deluxe): Fisherman DX at the end of the 12th, the night special (offered
// from 03:00 until 04:00) at the end of its hour.
TEST_F(MenuDlgTest, ASpecialThatEndsWhileOpenGivesSpicyDeluxeAndLosesItsHeadingAtTheNextRepaint)
{
    // Each time is year, month, day, hour, minute and second. The first case lands exactly on
    // midnight, the second one second past the hour.
    const struct
    {
        const char* pszName;
        std::array<int, 6> open;
        std::array<int, 6> ended;
    } cases[] = {
        {"Fisherman DX, the last minute of the 12th", {2026, 12, 12, 23, 59, 0}, {2026, 12, 13, 0, 0, 0}},
        {"the night special, 03:59:58 on the 2nd", {2026, 12, 2, 3, 59, 58}, {2026, 12, 2, 4, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        const auto setTime = [this](const std::array<int, 6>& t) {
            FakeClock::Set(t[0], t[1], t[2], t[3], t[4], t[5]);
            State().Now(); // the clock's wake-up takes the snapshot
        };
        setTime(c.open);
        // Opening on pizza 3 keeps the expected result, 1, distinct both from the first check and
        // from the fallback to pizza 0.
        State().state.pizza.Set(MenuPizzaChoice(3));
        const auto pDlg = NewMenuDlg();
        CMenuDlg& dlg = *pDlg;
        RunModal(dlg, [&] {
            ASSERT_TRUE(Radio(dlg, kSpecialRadio)->isVisible());
            ClickRadio(dlg, kSpecialRadio);
            // Blue must be there first, or its absence after the special ends would prove nothing.
            EXPECT_GT(CountColour(Render(dlg), Place(dlg, "specialHeading"), kBlue), 10);

            // The new snapshot has to come before the repaint, which paints at once instead of
            // waiting for the event loop.
            setTime(c.ended);
            dlg.repaint();
            // The heading goes; the radio stays as it was.
            EXPECT_EQ(CountColour(Render(dlg), Place(dlg, "specialHeading"), kBlue), 0);
            EXPECT_TRUE(Radio(dlg, kSpecialRadio)->isVisible());
            ClickButton(dlg, "ok");
        });
        EXPECT_TRUE(dlg.m_bOrdered);
        EXPECT_EQ(dlg.Choice().nMenu, 1);
    }
}

TEST_F(MenuDlgTest, LunchSetsStaySelectableAfterLunchTimeEndsWhileOpen)
{
    // One minute before lunch time ends, so the sets are enabled when the dialog opens.
    SetTime(State(), 2026, 12, 18, 15, 59); // Friday
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        // The snapshot moves past the end of lunch time with the dialog open. The click that
        // follows works only because the radios are not greyed again.
        SetTime(State(), 2026, 12, 18, 16, 0);
        ClickRadio(dlg, Lunch(1));
        ClickButton(dlg, "ok");
    });
    // Set B is 30 + 1 = 31.
    EXPECT_EQ(dlg.Choice().nMenu, 31);
}

TEST_F(MenuDlgTest, CancelAndEscapeChangeNothing)
{
    SaturdayEveningOnThe5th(State());
    ToppingFlags toppings {};
    toppings[3] = true;
    toppings[25] = true;
    // Stored once, before the loop, so a change leaking out of the Cancel round would also show in
    // the Escape round.
    State().state.pizza.Set(MadeByOrderChoice(toppings));

    for (const bool bEscape : {false, true}) {
        const auto pDlg = NewMenuDlg();
        CMenuDlg& dlg = *pDlg;
        const int nResult = RunModal(dlg, [&] {
            // Picks another pizza first, so that there is a change to throw away.
            ClickRadio(dlg, Pizza(12));
            if (bEscape)
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                ClickButton(dlg, "cancel");
            // The dialog is already hidden when the click or key press returns.
            EXPECT_FALSE(dlg.isVisible());
        });
        EXPECT_EQ(nResult, QDialog::Rejected);
        EXPECT_FALSE(dlg.m_bOrdered);
        EXPECT_EQ(State().state.pizza.Choice().nMenu, -1);
        // The toppings are compared as well, since a choice could keep its -1 and still lose them.
        EXPECT_EQ(State().state.pizza.Choice().aTopping, toppings);
    }
}

TEST_F(MenuDlgTest, EveryCaptionFitsItsRadio)
{
    NightOnThe23rd(State()); // the longest special name is listed
    const auto pDlg = NewMenuDlg();
    CMenuDlg& dlg = *pDlg;
    RunModal(dlg, [&] {
        for (const std::string& name : AllRadios()) {
            const QRadioButton* pRadio = Radio(dlg, name);
            EXPECT_TRUE(TextFits(pRadio, QStyle::SE_RadioButtonContents)) << name;
            // A radio's geometry is relative to its parent and dlg.rect() starts at 0, 0, so this
            // shows that no radio is cut off at the dialog's edge.
            EXPECT_TRUE(dlg.rect().contains(pRadio->geometry())) << name;
        }
    });
}

} // namespace
