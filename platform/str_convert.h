#pragma once

#include <QString>

// Text to Boolean: any decimal number (0 false, every other value true, so
// "-1", "1", "2" and "0.5" are true), or "True"/"False" in any letter case;
// blanks around a number are allowed. Anything else, the empty text
// included, raises ConvertError quoting the text.
bool StrToBool(const QString& text);
// "-1" for true, "0" for false.
QString BoolToStr(bool value);
