#pragma once

#include <QRect>
#include <optional>

// The bar's thickness in pixels along its edge.
constexpr int kBarThickness = 40;

// Where the desktop bar lies for an edge code on a screen of maxLeft × maxTop
// pixels: 0 no bar (shrunk to nothing at the top-left corner), 1 bottom,
// 2 left, 3 top, 4 right. Any other code leaves the bar where the previous
// code put it, so there is no geometry for it.
std::optional<QRect> BarGeometry(int barFlag, int maxLeft, int maxTop);
