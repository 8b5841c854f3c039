#pragma once

#include <QColor>
#include <cstdint>

// Colour values as stored: 0x00BBGGRR, or a system colour with the top byte
// set, whose low byte names it (0xFF00000F is the button face).
using TColor = std::int32_t;

constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
constexpr TColor clWhite = 0x00FFFFFF;

// The RGB colour a value stands for; system colours map to the default
// colours of the desktop the stored files were made on (button face 240,240,240).
QColor ToQColor(TColor color);
// The 0x00BBGGRR value of an RGB colour.
TColor FromQColor(const QColor& color);
