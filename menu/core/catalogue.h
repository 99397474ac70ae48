// catalogue.h - toppings, menu pizzas, prices and the time rules of the menu.
#pragma once

#include <array>
#include <span>
#include <string_view>

constexpr int kToppingCount = 33;
constexpr int kMenuCount = 33;
constexpr double kPlainPizzaPrice = 12.00;
constexpr char kCurrencyChar = '$';

// The pizza choice: -1 made by order, else a menu pizza index.
extern int g_nMenu;
extern std::array<int, kToppingCount> g_aTopping;

bool HasTopping(int nSlot, int nPizza);
double GetToppingPrice(int nSlot);        // 0 for slots without a price text
double GetMenuPrice(int nPizza);
double GetOrderPrice();
int GetSpecialMenu();                     // 26..29 or -1, from the snapshot
bool IsLunchTime();                       // weekday from the clock, hour from the snapshot
void CheckStoredMenuChoice();

std::string_view ToppingName(int nSlot);  // follows g_bJapanese
std::string_view ToppingPriceText(int nSlot);
std::string_view PizzaName(int nPizza);   // follows g_bJapanese; empty when unnamed

struct MenuSection
{
    std::string_view label;
    std::span<const int> members; // top to bottom
};
std::span<const MenuSection> MenuSections(); // the six fixed sections; the special is separate
