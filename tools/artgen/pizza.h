// pizza.h - the pizza picture the clock face is built on.
#pragma once

#include <QImage>

#include <vector>

namespace artgen {

constexpr int kPizzaWidth = 340;
constexpr int kPizzaHeight = 332;

// The pizza in true colour, plus which pixels must keep a fixed palette index:
// kBlackIndex outside the disc, kFrameIndex on the red frame, -1 elsewhere.
struct PizzaRender {
    QImage rgb;
    std::vector<int> pinned;
};

constexpr int kBlackIndex = 0;
constexpr int kFrameIndex = 1;

PizzaRender RenderPizza();

// The same pizza drawn nScale times as large, in true colour, for screens with
// more device pixels per logical pixel.
QImage RenderPizzaScaled(int nScale);

} // namespace artgen
