// toppings.h - the topping pictures, one painter per topping, in the order they are laid on the pizza.
#pragma once

#include <QPainter>

#include <vector>

namespace artgen {

struct ToppingArt {
    int nIndex;           // topping index; picture 32 + index, mask 128 + index
    int nSize;            // square side in pixels
    const char* pszName;
    void (*pfnPaint)(QPainter&); // paints in pixel coordinates of the square
};

// The 24 toppings that have pictures, in drawing order.
const std::vector<ToppingArt>& ToppingTable();

} // namespace artgen
