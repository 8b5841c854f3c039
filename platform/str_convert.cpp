#include "platform/str_convert.h"

#include "platform/errors.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
// A plain decimal number: sign, digits with an optional fraction, optional
// exponent. Words such as "inf" or "nan" and hexadecimal forms are no numbers.
bool ParseNumber(const QString& text, double& value) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!number.match(text).hasMatch())
        return false;
    bool ok = false;
    value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;  // false on overflow, such as "1e999"
}
}  // namespace

bool StrToBool(const QString& text) {
    double number = 0;
    if (ParseNumber(text, number))
        return number != 0;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    throw ConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

QString BoolToStr(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }
