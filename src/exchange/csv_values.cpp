/*
 * Holds the value rules shared by import and export. toStored turns a cell's text into the value
 * stored for a field. The guard functions add or remove the leading apostrophe that keeps a
 * spreadsheet from running a cell as a formula. toText renders a query column as UTF-8 for the
 * writer.
 */
#include "csv_values.h"

#include "date_text.h"

#include <QLocale>
#include <QStringDecoder>
#include <cmath>

namespace CsvValues {

QVariant toStored(const Schema::Field& field, const QString& text, bool usDateFormat, QString* reason)
{
    using T = Schema::FieldType;
    // Text and memo fields keep the text untrimmed, while every other type is judged on the
    // trimmed text. Messages quote at most the first 50 characters of the original text.
    const QString trimmed = text.trimmed();
    switch (field.type) {
    case T::Text:
    case T::Memo:
        return text.isEmpty() ? QVariant() : QVariant(text);
    case T::Integer: {
        if (trimmed.isEmpty())
            return {};
        bool ok = false;
        const qlonglong n = trimmed.toLongLong(&ok);
        // A value is returned even when reason is set, so callers must test reason, not the
        // returned variant.
        if (!ok)
            *reason = QStringLiteral("%1 takes a whole number, not \"%2\".").arg(field.name, text.left(50));
        else if (!Schema::fitsInteger(n))
            *reason = QStringLiteral("%1 takes a whole number from -2147483648 to 2147483647, not \"%2\".")
                          .arg(field.name, text.left(50));
        return n;
    }
    case T::Float: {
        if (trimmed.isEmpty())
            return {};
        bool ok = false;
        // The C locale always reads a dot as the decimal point, whatever the user's locale.
        // Infinities and NaN are refused.
        const double d = QLocale::c().toDouble(trimmed, &ok);
        if (!ok || !std::isfinite(d))
            *reason = QStringLiteral("%1 takes a number, not \"%2\".").arg(field.name, text.left(50));
        return d;
    }
    case T::Date: {
        if (trimmed.isEmpty())
            return {};
        // The fixed forms are tried first, then the settings' format. An invalid date still goes
        // through DateText::stored, with reason set.
        QDate date = DateText::fromAny(trimmed);
        if (!date.isValid())
            date = DateText::parse(trimmed, usDateFormat);
        if (!date.isValid())
            *reason = QStringLiteral("%1 takes a date, not \"%2\".").arg(field.name, text.left(50));
        return DateText::stored(date);
    }
    case T::Boolean: {
        // Case is ignored, so "Yes" stores 1 and "N" stores 0, and -1 also counts as true. An
        // empty cell stores 0, not NULL.
        const QString t = trimmed.toLower();
        if (t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("no") ||
            t == QLatin1String("f") || t == QLatin1String("n"))
            return 0;
        if (t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes") ||
            t == QLatin1String("t") || t == QLatin1String("y") || t == QLatin1String("-1"))
            return 1;
        *reason = QStringLiteral("%1 takes true or false (1 or 0), not \"%2\".").arg(field.name, text.left(50));
        return {};
    }
    case T::Blob:
    case T::Graphic:
        // A picture field accepts only an empty cell and always stores NULL.
        if (!text.isEmpty())
            *reason = QStringLiteral("%1 holds a picture, which a CSV file cannot carry.").arg(field.name);
        return {};
    }
    Q_UNREACHABLE();
}

namespace {

/** A spreadsheet takes a cell beginning with one of these for a formula (or the start of one). */
bool startsFormula(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

} // namespace

bool needsGuard(QByteArrayView utf8)
{
    // Apostrophes before the formula character are guarded too, so that the one taken off on import is always ours.
    qsizetype i = 0;
    // Example: '=A1 skips one apostrophe and finds =, so it is written as ''=A1. On import,
    // unguarded takes off only the first apostrophe, giving back '=A1.
    while (i < utf8.size() && utf8.at(i) == '\'')
        ++i;
    return i < utf8.size() && startsFormula(utf8.at(i));
}

bool needsGuard(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char('\''))
        ++i;
    // Only ASCII characters can start a formula, so the first character is narrowed to char only
    // after checking that it is below 0x80.
    return i < text.size() && text.at(i).unicode() < 0x80 && startsFormula(char(text.at(i).unicode()));
}

QString unguarded(const QString& cell)
{
    // An apostrophe is removed only when the rest of the cell would itself need guarding. So 'abc
    // stays as it is, because an export never adds an apostrophe to it.
    return cell.startsWith(QLatin1Char('\'')) && needsGuard(cell.mid(1)) ? cell.mid(1) : cell;
}

QByteArrayView toText(const SteppedQuery& row, int column, QByteArray& scratch, bool guard)
{
    switch (row.type(column)) {
    case SteppedQuery::Type::Null:
    case SteppedQuery::Type::Blob:
        return {};
    case SteppedQuery::Type::Integer:
        return scratch.setNum(row.integer(column));
    case SteppedQuery::Type::Float:
        return scratch.setNum(row.real(column), 'g', 15);
    case SteppedQuery::Type::Text:
        break;
    }
    const QByteArrayView bytes = row.utf8(column);
    const bool guarded = guard && needsGuard(bytes);
    // Pure ASCII text needs no decoding, so the scan only looks for a byte of 0x80 or above.
    for (const char c : bytes) {
        if (uchar(c) >= 0x80) {
            // Bytes another program stored that are no UTF-8 go out as the replacement character; a leading
            // byte-order mark is part of the value.
            QStringDecoder decoder(QStringConverter::Utf8,
                                   QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
            const QString text = decoder.decode(bytes);
            // Valid UTF-8 that needs no guard is returned as the engine's own view, without
            // copying. Otherwise scratch gets the apostrophe if needed, followed by either the
            // bytes or the re-encoded text with replacement characters.
            if (!decoder.hasError() && !guarded)
                return bytes;
            scratch = guarded ? QByteArray("'") : QByteArray();
            scratch += decoder.hasError() ? text.toUtf8() : bytes.toByteArray();
            return scratch;
        }
    }
    if (!guarded)
        return bytes;
    scratch = QByteArray("'");
    scratch += bytes;
    return scratch;
}

QString notOurTable(const QString& name)
{
    return QStringLiteral("\"%1\" is not a table of this database.").arg(name);
}

} // namespace CsvValues
