/*
 * Maps an edge code to the bar's rectangle on the screen, or to no geometry for an unknown code.
 */
#include "player/bar_placement.h"

std::optional<QRect> BarGeometry(int barFlag, int maxLeft, int maxTop) {
    switch (barFlag) {
    case 0: return QRect(0, 0, 0, 0);
    // On a 1920×1080 screen this gives QRect(0, 1040, 1920, 40).
    case 1: return QRect(0, maxTop - kBarThickness, maxLeft, kBarThickness);
    case 2: return QRect(0, 0, kBarThickness, maxTop);
    case 3: return QRect(0, 0, maxLeft, kBarThickness);
    case 4: return QRect(maxLeft - kBarThickness, 0, kBarThickness, maxTop);
    default: return std::nullopt;
    }
}
