#pragma once

#include "platform/colors.h"

class QWidget;

// Font colours of the settings window's web link.
constexpr TColor kLinkBlue = 0xFF0000;    // at creation
constexpr TColor kLinkRed = 0x0000FF;     // while a button is down on it
constexpr TColor kLinkPurple = 0x800080;  // after it was used

void SetFontColor(QWidget* widget, TColor color);
