#pragma once

#include <QString>
#include <optional>

/**
 * Numbers typed into boxes. A text that is not a number gives a conversion message ("'abc' is not a valid integer
 * value"); an empty text is no number and no error.
 */
namespace NumberText {

struct IntResult
{
    bool ok = false;
    std::optional<int> value; // empty text: ok with no value
    QString error;
};

struct RealResult
{
    bool ok = false;
    std::optional<double> value;
    QString error;
};

IntResult toInt(const QString& text);
RealResult toReal(const QString& text);

/** Money and stock values: two decimals, as "0.00" formats them. */
QString money(double value);
double roundMoney(double value);

QString notIntegerMessage(const QString& text);
QString notRealMessage(const QString& text);

} // namespace NumberText
