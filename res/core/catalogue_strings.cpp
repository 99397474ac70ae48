// catalogue_strings.cpp - topping names, price texts and pizza names.
#include "res/core/strings.h"

#include <array>

namespace {

// Filled in with the menu catalogue.
constexpr std::array<StringEntry, 1> kCatalogue = {StringEntry {12000, "Pepperoni"}};

} // namespace

std::span<const StringEntry> CatalogueStrings() { return kCatalogue; }
