// catalogue.h - toppings, menu pizzas, prices and the time rules of the menu.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

class ClockSnapshot;

constexpr int kToppingCount = 33;
constexpr int kMenuCount = 33;
constexpr double kPlainPizzaPrice = 12.00;
constexpr char kCurrencyChar = '$';

// Which toppings a pizza carries, by topping slot.
using ToppingFlags = std::array<bool, kToppingCount>;

// The pizza on the face: a menu pizza with its recipe's toppings, or one made
// by order from toppings chosen one by one.
struct PizzaChoice
{
    static constexpr int kMadeByOrder = -1;

    int nMenu = 0;          // kMadeByOrder, else a menu pizza index 0..32
    ToppingFlags aTopping {};

    bool IsMadeByOrder() const { return nMenu == kMadeByOrder; }
    bool operator==(const PizzaChoice&) const = default;
};

// The choice of a menu pizza: its index and its recipe's toppings.
PizzaChoice MenuPizzaChoice(int nMenu);
// The choice of a pizza made by order from these toppings.
PizzaChoice MadeByOrderChoice(const ToppingFlags& aTopping);

bool HasTopping(int nSlot, int nPizza);
double GetToppingPrice(int nSlot);        // 0 for slots without a price text
double GetMenuPrice(int nPizza);
// The plain pizza's price plus the price of every flagged topping.
double GetOrderPrice(std::span<const bool> aTopping);
// A price as every window and the screen reader show it: "$19.25", with a
// point in every locale.
std::string PriceText(double dPrice);
// A topping's price as stored, after the currency sign ("$1.75"); empty for
// a topping without a price text.
std::string ToppingPriceCaption(int nSlot);
// The moment the menu's time rules read.
struct MenuMoment
{
    int nDay = 0;       // day of the month
    int nHour = 0;
    int nDayOfWeek = 0; // 1 = Sunday .. 7 = Saturday
};
// The program's moment: day and hour from the clock snapshot, the day of the
// week from the clock itself.
MenuMoment CurrentMenuMoment(const ClockSnapshot& snapshot);

int GetSpecialMenu(const MenuMoment& now); // 26..29, or -1 when no special is on offer
bool IsLunchTime(const MenuMoment& now);   // weekdays, 11:00 to 15:59
// A stored choice with a special or lunch set that is not on offer now becomes 0;
// any special counts, not only the stored one. Made by order (-1) stays.
int CheckStoredMenuChoice(int nMenu, const MenuMoment& now);

std::string_view ToppingName(int nSlot, bool bJapanese);
std::string_view ToppingPriceText(int nSlot);
std::string_view PizzaName(int nPizza, bool bJapanese); // empty when unnamed
