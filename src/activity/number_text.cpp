/*
 * Parses typed numbers into results that tell blank text (ok, with no value) apart from invalid
 * text (with a message quoting the untrimmed input), and rounds money to cents.
 */
#include "number_text.h"

#include <cmath>

namespace NumberText {

QString notIntegerMessage(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString notRealMessage(const QString& text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

IntResult toInt(const QString& text)
{
    const QString t = text.trimmed();
    // Text that is blank or only whitespace is valid and has no value; each caller decides whether
    // that is allowed.
    if (t.isEmpty())
        return {true, std::nullopt, {}};
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return {false, std::nullopt, notIntegerMessage(text)};
    return {true, v, {}};
}

RealResult toReal(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {true, std::nullopt, {}};
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Infinity and NaN parse as doubles but are refused here.
    if (!ok || !std::isfinite(v))
        return {false, std::nullopt, notRealMessage(text)};
    return {true, v, {}};
}

double roundMoney(double value)
{
    // Half away from zero, as "0.00" formatting rounds; the small nudge absorbs binary fractions like 2.675.
    const double scaled = value * 100.0;
    // Example: 2.675 scales to just under 267.5; the nudge lifts it above, so it rounds to 268 and
    // gives 2.68, and -2.675 gives -2.68.
    return std::round(scaled + (scaled >= 0 ? 1e-7 : -1e-7)) / 100.0;
}

QString money(double value)
{
    return QString::number(roundMoney(value), 'f', 2);
}

} // namespace NumberText
