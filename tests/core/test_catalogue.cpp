// test_catalogue.cpp - toppings, recipes, prices, names, the special of the
// moment, the lunch hours and the start-up check of the choice.
#include "base/clocksource.h"
#include "base/snapshot.h"
#include "base/strings.h"
#include "menu/core/catalogue.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

// The wall clock the lunch rule reads; the day of the week is set directly.
LocalTime s_clock {2026, 12, 16, 12, 0, 0, 4};
// A plain function, so its address can be passed to SetLocalClock. It returns a copy of s_clock,
// so a test moves the time simply by writing to that variable.
LocalTime TestClock() { return s_clock; }

// The fixture gives each test two sources of time: s_clock, read through TestClock, and
// m_snapshot, a reading taken earlier. CurrentMenuMoment draws on both. GoogleTest builds a new
// fixture for each test, so m_snapshot starts fresh, but s_clock is a global and keeps what the
// last test wrote. A test that depends on the time must therefore call SetMoment first.
class CatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override { SetLocalClock(&TestClock); }
    void TearDown() override { SetLocalClock(nullptr); }

    // Snapshot hour and day, and the day of the week of the wall clock.
    void SetMoment(int nHour, int nDay, int nDayOfWeek)
    {
        // Only these three fields change; year, month and minutes keep their initial values. The
        // weekday is not derived from the date, so cases may pair a day of the month with any
        // weekday.
        s_clock.nHour = nHour;
        s_clock.nDay = nDay;
        s_clock.nDayOfWeek = nDayOfWeek;
        // The snapshot is taken after the clock is set, so both agree until a test moves one of
        // them.
        m_snapshot.SetReading(s_clock, 0);
    }
    // The snapshot's hour alone (the clock has moved on since).
    void SetSnapshotHour(int nHour)
    {
        // Working on a copy leaves the hour in s_clock alone, which is what lets clock and
        // snapshot disagree.
        LocalTime reading = s_clock;
        reading.nHour = nHour;
        m_snapshot.SetReading(reading, 0);
    }

    ClockSnapshot m_snapshot;
};

// Weekdays count from Sunday = 1 to Saturday = 7, so the initial 4 in s_clock is a Wednesday.
enum { Sun = 1, Mon, Tue, Wed, Thu, Fri, Sat };

// One expected menu entry. The recipe lists topping slots, and the price is 12.00 plus the prices
// of those toppings: American Special has slots 0 and 4, so 12.00 + 1.75 + 1.25 = 15.00. A changed
// topping price therefore changes each pizza that uses it.
struct PizzaRow
{
    int nIndex;
    const char* pszEnglish;
    const char* pszJapanese;
    std::vector<int> recipe;
    double dPrice;
};

// The menu as the customer reads it.
const PizzaRow kMenu[] = {
    {0, "Dominant Deluxe", "ﾄﾞﾐﾅﾝﾄﾃﾞﾗｯｸｽ", {0, 1, 2, 4, 6}, 19.25},
    {1, "Spicy Deluxe", "ｽﾊﾟｲｼｰﾃﾞﾗｯｸｽ", {0, 2, 4, 5, 6}, 19.25},
    {2, "American Special", "ｱﾒﾘｶﾝｽﾍﾟｼｬﾙ", {0, 4}, 15.00},
    {3, "Golden Delite", "ｺﾞｰﾙﾃﾞﾝﾃﾞﾗｲﾄ", {1, 6, 8, 9}, 18.00},
    {4, "Super Deluxe", "ｽｰﾊﾟｰﾃﾞﾗｯｸｽ", {0, 1, 2, 3, 4, 6, 7, 9}, 24.00},
    {5, "Tropical Special", "ﾄﾛﾋﾟｶﾙｽﾍﾟｼｬﾙ", {4, 8, 9, 10}, 17.50},
    {6, "Great American", "ｸﾞﾚｰﾄｱﾒﾘｶﾝ", {7, 11}, 15.50},
    {7, "Fresh Vegi", "ﾌﾚｯｼｭﾍﾞｼﾞｰ", {1, 2, 4, 8, 12}, 18.25},
    {8, "Mexican DX", "ﾒｷｼｶﾝﾃﾞﾗｯｸｽ", {4, 5, 8, 11, 12}, 18.75},
    {9, "Tuna Special", "ﾂﾅｽﾍﾟｼｬﾙ", {1, 4, 8, 13}, 17.50},
    {10, "All-Star Meat", "ｵｰﾙｽﾀｰﾐｰﾄ", {0, 1, 2, 4, 6, 7, 14}, 22.25},
    {11, "Seafood Special", "ｼｰﾌｰﾄﾞｽﾍﾟｼｬﾙ", {1, 4, 15, 16}, 18.00},
    {12, "All-Star Vegi", "ｵｰﾙｽﾀｰﾍﾞｼﾞｰ", {1, 2, 4, 8, 12, 14, 17}, 20.75},
    {13, "Nasu Bacon", "ﾅｽﾍﾞｰｺﾝ", {2, 4, 7, 17}, 17.50},
    {14, "Seafood and Vegi", "ｼｰﾌｰﾄﾞ ｱﾝﾄﾞ ﾍﾞｼﾞｰ", {1, 4, 12, 14, 15, 16}, 20.50},
    {15, "Teriyaki Chicken", "ﾃﾘﾔｷﾁｷﾝ", {2, 4, 8, 14, 19}, 18.75},
    {16, "Harvest Deluxe", "ﾊｰﾍﾞｽﾄﾃﾞﾗｯｸｽ", {0, 1, 2, 4, 6, 7, 8, 12, 20}, 23.50},
    {17, "Tandoori Chicken", "ﾀﾝﾄﾞﾘｰﾁｷﾝ", {1, 4, 8, 12, 19}, 18.75},
    {18, "", "", {}, 12.00},
    {19, "", "", {}, 12.00},
    {20, "", "", {}, 12.00},
    {21, "", "", {}, 12.00},
    {22, "", "", {}, 12.00},
    {23, "", "", {}, 12.00},
    {24, "", "", {}, 12.00},
    {25, "", "", {}, 12.00},
    {26, "Fisherman DX", "ﾌｨｯｼｬｰﾏﾝﾃﾞﾗｯｸｽ", {2, 4, 15, 16, 31}, 18.00},
    {27, "Pizza Margherita", "ﾋﾟｻﾞ ﾏﾙｹﾞﾘｰﾀ", {12, 31}, 13.25},
    {28, "Homemade Dx", "ﾎｰﾑﾒｲﾄﾞﾃﾞﾗｯｸｽ", {1, 2, 4, 8, 9, 32}, 20.00},
    {29, "Tomato and Anchovy", "ﾄﾏﾄ ｱﾝﾄﾞ ｱﾝﾁｮﾋﾞ", {3, 12, 18}, 16.25},
    {30, "Lunch Set - A", "ﾗﾝﾁ Aｾｯﾄ", {0, 1, 4, 7}, 18.00},
    {31, "Lunch Set - B", "ﾗﾝﾁ Bｾｯﾄ", {4, 6, 10}, 16.25},
    {32, "Lunch Set - C", "ﾗﾝﾁ Cｾｯﾄ", {4, 9, 13}, 16.75},
};

struct ToppingRow
{
    int nSlot;
    const char* pszEnglish;
    const char* pszJapanese;
    const char* pszPrice; // "" = no price text
};

// Slots 23 to 30 are unused but keep their rows, so that their empty names are checked too. Slots
// 20, 21 and 31 have names but no price text, and count as free.
const ToppingRow kToppings[] = {
    {0, "Pepperoni", "ﾍﾟﾊﾟﾛﾆ", "1.75"},        {1, "Green Pepper", "ﾋﾟｰﾏﾝ", "1.25"},
    {2, "Mushroom", "ﾏｯｼｭﾙｰﾑ", "1.25"},        {3, "Black Olive", "ﾌﾞﾗｯｸｵﾘｰﾌﾞ", "1.25"},
    {4, "Onion", "ｵﾆｵﾝ", "1.25"},              {5, "Jalapeno", "ﾊﾗﾍﾟｰﾆｮ", "1.25"},
    {6, "Italian Sausage", "ｲﾀﾘｱﾝｿｰｾｰｼﾞ", "1.75"}, {7, "Bacon", "ﾍﾞｰｺﾝ", "1.75"},
    {8, "Corn", "ｺｰﾝ", "1.25"},                {9, "Ham", "ﾛｰｽﾊﾑ", "1.75"},
    {10, "Pineapple", "ﾊﾟｲﾅｯﾌﾟﾙ", "1.25"},     {11, "Beef Bits", "ﾋﾞｰﾌﾋﾞｯﾂ", "1.75"},
    {12, "Roma Tomato", "ﾛｰﾏﾄﾏﾄ", "1.25"},     {13, "Tuna Fish", "ﾂﾅ", "1.75"},
    {14, "Green Asparagus", "ｱｽﾊﾟﾗｶﾞｽ", "1.25"}, {15, "Squid", "ｲｶ", "1.75"},
    {16, "Shrimp", "ｴﾋﾞ", "1.75"},             {17, "Nasu", "ﾅｽ", "1.25"},
    {18, "Anchovy", "ｱﾝﾁｮﾋﾞ", "1.75"},         {19, "Chicken", "ﾁｷﾝ", "1.75"},
    {20, "Parsley", "ﾊﾟｾﾘ", ""},               {21, "Black Pepper", "ﾌﾞﾗｯｸﾍﾟﾊﾟｰ", ""},
    {22, "Shimeji", "ｼﾒｼﾞ", "1.25"},           {23, "", "", ""}, {24, "", "", ""}, {25, "", "", ""},
    {26, "", "", ""}, {27, "", "", ""}, {28, "", "", ""}, {29, "", "", ""}, {30, "", "", ""},
    {31, "Basil", "ﾊﾞｼﾞﾙ", ""},                {32, "Boiled Egg", "ﾎﾞｲﾙﾄﾞｴｯｸﾞ", "1.25"},
};

} // namespace

TEST_F(CatalogueTest, EveryMenuIndexHasItsNamesRecipeAndPrice)
{
    for (const PizzaRow& row : kMenu) {
        SCOPED_TRACE(row.nIndex);
        EXPECT_EQ(PizzaName(row.nIndex, false), row.pszEnglish);
        EXPECT_EQ(PizzaName(row.nIndex, true), row.pszJapanese);
        const std::set<int> recipe(row.recipe.begin(), row.recipe.end());
        // Going through all slots, not just those in the recipe, also catches a topping that the
        // pizza should not have.
        for (int nSlot = 0; nSlot < kToppingCount; ++nSlot)
            EXPECT_EQ(HasTopping(nSlot, row.nIndex), recipe.count(nSlot) == 1) << "slot " << nSlot;
        EXPECT_DOUBLE_EQ(GetMenuPrice(row.nIndex), row.dPrice);
        // The left side takes its sign from kCurrencyChar and the right side has a literal dollar
        // sign, so this pins the character as well as the two decimals.
        EXPECT_EQ(FormatText("%c%.2f", kCurrencyChar, GetMenuPrice(row.nIndex)), FormatText("$%.2f", row.dPrice));
    }
}

TEST_F(CatalogueTest, EveryToppingSlotHasItsNamesAndPrice)
{
    for (const ToppingRow& row : kToppings) {
        SCOPED_TRACE(row.nSlot);
        EXPECT_EQ(ToppingName(row.nSlot, false), row.pszEnglish);
        EXPECT_EQ(ToppingName(row.nSlot, true), row.pszJapanese);
        EXPECT_EQ(ToppingPriceText(row.nSlot), row.pszPrice);
        // std::stod throws on an empty string, so a row without price text is compared with 0.0
        // instead.
        EXPECT_DOUBLE_EQ(GetToppingPrice(row.nSlot), *row.pszPrice ? std::stod(row.pszPrice) : 0.0);
    }
}

TEST_F(CatalogueTest, OutOfRangeSlotsAndPizzasHaveNothing)
{
    // The first pairs lie just past either end of the valid range 0 to 32, for the slot and the
    // pizza separately; the INT_MIN and INT_MAX pairs would expose index arithmetic done before
    // the range check.
    const struct { int nSlot, nPizza; } pairs[] = {
        {4, 33}, {-1, 0}, {33, 0}, {0, -1}, {64, 0}, {0, 64}, {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MIN},
    };
    for (const auto& p : pairs)
        EXPECT_FALSE(HasTopping(p.nSlot, p.nPizza)) << p.nSlot << ", " << p.nPizza;
    // An unknown pizza still costs 12.00, the price with no toppings, while an unknown topping
    // costs nothing.
    for (const int n : {-1, 33, 100, -100, INT_MIN, INT_MAX}) {
        EXPECT_DOUBLE_EQ(GetMenuPrice(n), 12.00) << n;
        EXPECT_DOUBLE_EQ(GetToppingPrice(n), 0.0) << n;
        EXPECT_TRUE(PizzaName(n, false).empty()) << n;
        EXPECT_TRUE(ToppingName(n, false).empty()) << n;
        EXPECT_TRUE(ToppingPriceText(n).empty()) << n;
    }
}

TEST_F(CatalogueTest, OrderPriceCountsTheFlaggedToppings)
{
    // The last case flags every priced slot: ten at 1.75 and twelve at 1.25 add 17.50 + 15.00 to
    // 12.00, giving 44.50. Slots 23 to 31 add nothing, although 31 has a name.
    const struct { std::vector<int> slots; double dPrice; } cases[] = {
        {{}, 12.00},
        {{22}, 13.25},
        {{23, 24, 25, 26, 27, 28, 29, 30, 31}, 12.00},
        {{0, 20, 21}, 13.75},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 32}, 44.50},
    };
    for (const auto& c : cases) {
        // Value-initialised inside the loop, so no flag carries over from the case before.
        ToppingFlags aTopping {};
        for (const int nSlot : c.slots)
            aTopping[static_cast<std::size_t>(nSlot)] = true;
        EXPECT_DOUBLE_EQ(GetOrderPrice(aTopping), c.dPrice);
    }
    // Once a menu pizza's recipe is applied, the order price is its menu price.
    for (const PizzaRow& row : kMenu) {
        const PizzaChoice choice = MenuPizzaChoice(row.nIndex);
        EXPECT_EQ(choice.nMenu, row.nIndex);
        EXPECT_DOUBLE_EQ(GetOrderPrice(choice.aTopping), GetMenuPrice(row.nIndex)) << row.nIndex;
    }
}

TEST_F(CatalogueTest, SpecialOfTheMoment)
{
    // Hour 3 gives 29 on any day. Otherwise day 1 gives 27 at any hour, and 26 and 28 are expected
    // on days 12 and 23; -1 means no special.
    const struct { int nHour, nDay, nSpecial; } cases[] = {
        {3, 12, 29},  // the night rule is tested before the day rules
        {3, 5, 29},   {3, 1, 29},   {15, 5, -1},  // 15:00 is not 03:00
        {0, 1, 27},   {23, 1, 27},  {4, 2, -1},   {2, 2, -1},
        {10, 12, 26}, {10, 23, 28}, {10, 13, -1}, {10, 31, -1},
    };
    for (const auto& c : cases) {
        SetMoment(c.nHour, c.nDay, Wed);
        EXPECT_EQ(GetSpecialMenu(CurrentMenuMoment(m_snapshot)), c.nSpecial) << c.nHour << "h on the " << c.nDay;
    }
}

TEST_F(CatalogueTest, LunchOnWeekdaysFromElevenToFour)
{
    // Lunch covers hours 11 to 15 from Monday to Friday. Hour 16 is already outside, so the last
    // lunch minute is 15:59.
    const struct { int nDayOfWeek, nHour; bool bLunch; } cases[] = {
        {Fri, 15, true},  {Fri, 16, false}, {Mon, 10, false}, {Mon, 11, true},
        {Tue, 13, true},  {Wed, 12, true},  {Thu, 14, true},
        {Sat, 12, false}, {Sun, 12, false}, {Sat, 11, false}, {Sun, 15, false},
        {Wed, 0, false},  {Wed, 23, false},
    };
    for (const auto& c : cases) {
        SetMoment(c.nHour, 16, c.nDayOfWeek);
        EXPECT_EQ(IsLunchTime(CurrentMenuMoment(m_snapshot)), c.bLunch) << "day " << c.nDayOfWeek << " hour " << c.nHour;
    }
}

TEST_F(CatalogueTest, LunchReadsTheDayFromTheClockAndTheHourFromTheSnapshot)
{
    SetMoment(12, 16, Mon);
    SetSnapshotHour(18); // the snapshot says evening: no lunch, whatever the clock's hour
    EXPECT_FALSE(IsLunchTime(CurrentMenuMoment(m_snapshot)));
    SetMoment(18, 16, Sat);
    SetSnapshotHour(12); // the clock says Saturday: no lunch at the snapshot's noon
    EXPECT_FALSE(IsLunchTime(CurrentMenuMoment(m_snapshot)));
    // Only the clock changes here. The snapshot still holds Saturday and hour 12, so lunch now
    // shows that the weekday is read from the clock at each call.
    s_clock.nDayOfWeek = Mon;
    EXPECT_TRUE(IsLunchTime(CurrentMenuMoment(m_snapshot)));
}

TEST_F(CatalogueTest, StoredChoiceIsCheckedAgainstTheRulesOfTheMoment)
{
    // Lunch sets 30 to 32 stay only at lunch time. Specials 26 to 29 stay while any special is on
    // offer, even a different one: at hour 3 the special is 29, yet 28 and 26 are kept. A choice
    // that fails its rule becomes 0; the others pass through unchanged.
    const struct { int nStored, nHour, nDay, nDayOfWeek, nLoaded; } cases[] = {
        {30, 12, 19, Sat, 0},  // no lunch sets on a Saturday
        {32, 16, 18, Fri, 0},
        {31, 12, 14, Mon, 31},
        {28, 3, 16, Wed, 28},  // a special (29) is on offer, so 28 stays
        {26, 3, 12, Sat, 26},
        {26, 10, 2, Wed, 0},   // no special at all
        {29, 4, 2, Wed, 0},
        {27, 16, 1, Sat, 27},
        {-1, 10, 2, Sat, -1},  // made by order is never reset
        {18, 10, 2, Sat, 18},
        {0, 10, 2, Sat, 0},
        {17, 10, 2, Sat, 17},
        {29, 12, 23, Mon, 29}, // special 28 on offer, lunch time
    };
    for (const auto& c : cases) {
        SetMoment(c.nHour, c.nDay, c.nDayOfWeek);
        PizzaChoice choice {c.nStored, {}};
        // All flags start as true, so that one cleared along with a reset menu index would show.
        choice.aTopping.fill(true);
        choice.nMenu = CheckStoredMenuChoice(choice.nMenu, CurrentMenuMoment(m_snapshot));
        EXPECT_EQ(choice.nMenu, c.nLoaded) << c.nStored << " at " << c.nHour << "h on the " << c.nDay;
        EXPECT_TRUE(choice.aTopping[5]) << "the flags are not touched";
    }
}
