#include "csv_writer.h"

namespace CsvWriter {

namespace {
bool needsQuotes(const QString& value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            return true;
    }
    return false;
}
} // namespace

QString field(const QString& value, bool quote)
{
    if (!quote && !needsQuotes(value))
        return value;
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

void appendLine(QByteArray& out, const QStringList& values, bool quote)
{
    // A line of one empty field would read back as an empty line, which holds no record.
    if (values.size() == 1 && values.first().isEmpty())
        quote = true;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        out += field(values.at(i), quote).toUtf8();
    }
    out += "\r\n";
}

} // namespace CsvWriter
