// catalogue.cpp - the menu catalogue (placeholder until the catalogue lands).
#include "menu/core/catalogue.h"

int g_nMenu = 0;
std::array<int, kToppingCount> g_aTopping {};

bool HasTopping(int, int) { return false; }
double GetToppingPrice(int) { return 0.0; }
double GetMenuPrice(int) { return kPlainPizzaPrice; }
double GetOrderPrice() { return kPlainPizzaPrice; }
int GetSpecialMenu() { return -1; }
bool IsLunchTime() { return false; }
void CheckStoredMenuChoice() {}
std::string_view ToppingName(int) { return {}; }
std::string_view ToppingPriceText(int) { return {}; }
std::string_view PizzaName(int) { return {}; }
std::span<const MenuSection> MenuSections() { return {}; }
