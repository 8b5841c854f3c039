#pragma once

#include <QString>

// Text to Boolean: any integer (0 false, others true), or "True"/"False" in
// any letter case; anything else, the empty text included, raises ConvertError
// quoting the text.
bool StrToBool(const QString& text);
// "-1" for true, "0" for false.
QString BoolToStr(bool value);
