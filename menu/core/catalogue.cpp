// catalogue.cpp - the menu catalogue: recipes, prices, the special
// of the moment and the lunch hours. Names and price texts live in the string
// tables (base/catalogue_strings.cpp).
#include "menu/core/catalogue.h"

#include "base/clocksource.h"
#include "base/snapshot.h"
#include "base/strings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>

namespace {

constexpr int kToppingNameBase = 12000;
constexpr int kToppingPriceBase = 12200;
constexpr int kPizzaNameBase = 13000;

using Recipe = std::uint64_t; // bit n set: the pizza carries topping slot n

constexpr Recipe Slots(std::initializer_list<int> slots)
{
    Recipe recipe = 0;
    for (const int nSlot : slots)
        recipe |= Recipe {1} << nSlot;
    return recipe;
}

struct MenuPizza
{
    int nIndex;
    Recipe recipe;
};

// The named pizzas and their toppings. Indices 18 to 25 are unnamed and bare.
constexpr MenuPizza kPizzas[] = {
    {0, Slots({0, 1, 2, 4, 6})},                 // Dominant Deluxe
    {1, Slots({0, 2, 4, 5, 6})},                 // Spicy Deluxe
    {2, Slots({0, 4})},                          // American Special
    {3, Slots({1, 6, 8, 9})},                    // Golden Delite
    {4, Slots({0, 1, 2, 3, 4, 6, 7, 9})},        // Super Deluxe
    {5, Slots({4, 8, 9, 10})},                   // Tropical Special
    {6, Slots({7, 11})},                         // Great American
    {7, Slots({1, 2, 4, 8, 12})},                // Fresh Vegi
    {8, Slots({4, 5, 8, 11, 12})},               // Mexican DX
    {9, Slots({1, 4, 8, 13})},                   // Tuna Special
    {10, Slots({0, 1, 2, 4, 6, 7, 14})},         // All-Star Meat
    {11, Slots({1, 4, 15, 16})},                 // Seafood Special
    {12, Slots({1, 2, 4, 8, 12, 14, 17})},       // All-Star Vegi
    {13, Slots({2, 4, 7, 17})},                  // Nasu Bacon
    {14, Slots({1, 4, 12, 14, 15, 16})},         // Seafood and Vegi
    {15, Slots({2, 4, 8, 14, 19})},              // Teriyaki Chicken
    {16, Slots({0, 1, 2, 4, 6, 7, 8, 12, 20})},  // Harvest Deluxe
    {17, Slots({1, 4, 8, 12, 19})},              // Tandoori Chicken
    {26, Slots({2, 4, 15, 16, 31})},             // Fisherman DX
    {27, Slots({12, 31})},                       // Pizza Margherita
    {28, Slots({1, 2, 4, 8, 9, 32})},            // Homemade Dx
    {29, Slots({3, 12, 18})},                    // Tomato and Anchovy
    {30, Slots({0, 1, 4, 7})},                   // Lunch Set - A
    {31, Slots({4, 6, 10})},                     // Lunch Set - B
    {32, Slots({4, 9, 13})},                     // Lunch Set - C
};

// The recipe of every menu index 0..32, looked up by index.
constexpr std::array<Recipe, kMenuCount> kRecipes = [] {
    std::array<Recipe, kMenuCount> recipes {};
    for (const MenuPizza& pizza : kPizzas)
        recipes[static_cast<std::size_t>(pizza.nIndex)] = pizza.recipe;
    return recipes;
}();

bool IsSlot(int nSlot) { return nSlot >= 0 && nSlot < kToppingCount; }
bool IsMenuIndex(int nPizza) { return nPizza >= 0 && nPizza < kMenuCount; }

// A decimal number at the start of a text, after white space; 0 when there is none.
double LeadingDecimal(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n'
                             || text.front() == '\r' || text.front() == '\v' || text.front() == '\f'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double dValue = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), dValue, std::chars_format::fixed);
    return ec == std::errc() ? dValue : 0.0;
}

} // namespace

bool HasTopping(int nSlot, int nPizza)
{
    if (!IsSlot(nSlot) || !IsMenuIndex(nPizza))
        return false;
    return (kRecipes[static_cast<std::size_t>(nPizza)] >> nSlot) & 1u;
}

std::string_view ToppingPriceText(int nSlot)
{
    return IsSlot(nSlot) ? LoadResString(kToppingPriceBase + nSlot) : std::string_view {};
}

double GetToppingPrice(int nSlot) { return LeadingDecimal(ToppingPriceText(nSlot)); }

std::string PriceText(double dPrice) { return FormatText("%c%.2f", kCurrencyChar, dPrice); }

std::string ToppingPriceCaption(int nSlot)
{
    const std::string_view text = ToppingPriceText(nSlot);
    return text.empty() ? std::string {} : FormatText("%c%.*s", kCurrencyChar, static_cast<int>(text.size()), text.data());
}

double GetMenuPrice(int nPizza)
{
    double dPrice = kPlainPizzaPrice;
    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot) {
        if (HasTopping(nSlot, nPizza))
            dPrice += GetToppingPrice(nSlot);
    }
    return dPrice;
}

double GetOrderPrice(std::span<const bool> aTopping)
{
    double dPrice = kPlainPizzaPrice;
    const int nSlots = std::min(kToppingCount, static_cast<int>(aTopping.size()));
    for (int nSlot = 0; nSlot < nSlots; ++nSlot) {
        if (aTopping[static_cast<std::size_t>(nSlot)])
            dPrice += GetToppingPrice(nSlot);
    }
    return dPrice;
}

PizzaChoice MenuPizzaChoice(int nMenu)
{
    PizzaChoice choice;
    choice.nMenu = nMenu;
    for (int nSlot = 0; nSlot < kToppingCount; ++nSlot)
        choice.aTopping[static_cast<std::size_t>(nSlot)] = HasTopping(nSlot, nMenu);
    return choice;
}

PizzaChoice MadeByOrderChoice(const ToppingFlags& aTopping)
{
    return PizzaChoice {PizzaChoice::kMadeByOrder, aTopping};
}

MenuMoment CurrentMenuMoment(const ClockSnapshot& snapshot)
{
    return MenuMoment {snapshot.Now().nDay, snapshot.Now().nHour, ReadLocalClock().nDayOfWeek};
}

int GetSpecialMenu(const MenuMoment& now)
{
    if (now.nHour == 3) // the night special wins over the day rules
        return 29;
    if (now.nDay == 12)
        return 26;
    if (now.nDay == 23)
        return 28;
    if (now.nDay == 1)
        return 27;
    return -1;
}

bool IsLunchTime(const MenuMoment& now)
{
    return now.nDayOfWeek >= 2 && now.nDayOfWeek <= 6 && now.nHour >= 11 && now.nHour <= 15;
}

int CheckStoredMenuChoice(int nMenu, const MenuMoment& now)
{
    if (GetSpecialMenu(now) == -1 && nMenu >= 26 && nMenu <= 29)
        nMenu = 0;
    if (!IsLunchTime(now) && nMenu >= 30)
        nMenu = 0;
    return nMenu;
}

std::string_view ToppingName(int nSlot, bool bJapanese)
{
    return IsSlot(nSlot) ? LoadName(kToppingNameBase + nSlot, bJapanese) : std::string_view {};
}

std::string_view PizzaName(int nPizza, bool bJapanese)
{
    return IsMenuIndex(nPizza) ? LoadName(kPizzaNameBase + nPizza, bJapanese) : std::string_view {};
}

