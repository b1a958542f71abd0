/*
 * Builds comma-separated output in a byte buffer. appendField quotes a field when asked, or when
 * its bytes require it. appendLine joins fields with commas and ends the line with CR LF, and the
 * QString forms convert to UTF-8 first.
 */
#include "csv_writer.h"

#include <cstring>

namespace CsvWriter {

namespace {
bool needsQuotes(QByteArrayView utf8)
{
    if (utf8.startsWith(QByteArrayView("\xEF\xBB\xBF")))
        return true;
    for (const char c : utf8) {
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    }
    return false;
}
} // namespace

void appendField(QByteArray& out, QByteArrayView utf8, bool quote)
{
    if (!quote && !needsQuotes(utf8)) {
        out.append(utf8);
        return;
    }
    out += '"';
    // Copies the runs between quotes whole, each quote doubled.
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        // Example: a"b goes out as "a""b". The run up to and including the quote is copied, then a
        // second quote is added.
        const auto* q = static_cast<const char*>(std::memchr(p, '"', size_t(end - p)));
        if (!q) {
            out.append(p, end - p);
            break;
        }
        out.append(p, q + 1 - p);
        out += '"';
        p = q + 1;
    }
    out += '"';
}

QString field(const QString& value, bool quote)
{
    QByteArray out;
    appendField(out, value.toUtf8(), quote);
    return QString::fromUtf8(out);
}

void appendLine(QByteArray& out, const QList<QByteArrayView>& values, bool quote)
{
    // A line of one empty field would read back as an empty line, which holds no record.
    if (values.size() == 1 && values.first().isEmpty())
        quote = true;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ',';
        appendField(out, values.at(i), quote);
    }
    out += "\r\n";
}

void appendLine(QByteArray& out, const QStringList& values, bool quote)
{
    QList<QByteArray> utf8;
    utf8.reserve(values.size());
    for (const QString& value : values)
        utf8 << value.toUtf8();
    // The views point into the utf8 list, which lives until the call below returns.
    const QList<QByteArrayView> views(utf8.cbegin(), utf8.cend());
    appendLine(out, views, quote);
}

} // namespace CsvWriter
