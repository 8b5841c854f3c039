#pragma once

#include <QColor>
#include <cstdint>

// Colour values as stored: 0x00BBGGRR, or a system colour (negative: the top
// byte set) whose low byte names it (0xFF00000F is the button face). Values
// with another non-zero top byte take their colour from the low three bytes.
using TColor = std::int32_t;

constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
constexpr TColor clWhite = 0x00FFFFFF;

// The RGB colour a value stands for; system colours map to the default
// colours of the desktop the stored files were made on (button face
// 240,240,240, window 255,255,255, window text 0,0,0, ...); an unknown
// system colour index gives black.
QColor ToQColor(TColor color);
// The 0x00BBGGRR value of an RGB colour.
TColor FromQColor(const QColor& color);
