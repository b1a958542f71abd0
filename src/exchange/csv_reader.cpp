/*
 * Walks comma-separated text one record at a time. The position and line count are kept between
 * calls, so each record is read in order and its first line is known. The file also turns a file's
 * bytes into text before any reading.
 */
#include "csv_reader.h"

#include <QStringDecoder>

bool CsvReader::next(QStringList* fields)
{
    fields->clear();
    m_blank = false;
    m_unclosed = false;
    const qsizetype size = m_text.size();
    if (m_pos >= size)
        return false;
    // The line is taken before the loop because quoted line breaks below move m_line past the line
    // where the record began.
    m_recordLine = m_line;

    QString field;
    bool quoted = false;     // inside a quoted part of the field
    bool fieldStart = true;  // nothing of the field read yet
    bool anything = false;   // the record holds at least one character
    while (m_pos < size) {
        const QChar c = m_text.at(m_pos++);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Inside quotes, a doubled quote reads as one quote and a single quote closes the
                // quoted part. Whatever follows is added as ordinary text, so "ab"c reads as abc.
                if (m_pos < size && m_text.at(m_pos) == QLatin1Char('"')) {
                    field += c;
                    ++m_pos;
                } else {
                    quoted = false;
                }
            } else {
                // A line break inside quotes stays in the field but still counts as a line. CR LF
                // is counted once, at its LF.
                if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (m_pos >= size || m_text.at(m_pos) != QLatin1Char('\n'))))
                    ++m_line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            *fields << field;
            field.clear();
            fieldStart = true;
            anything = true;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && m_pos < size && m_text.at(m_pos) == QLatin1Char('\n'))
                ++m_pos;
            ++m_line;
            *fields << field;
            m_blank = !anything;
            return true;
        }
        anything = true;
        if (c == QLatin1Char('"') && fieldStart) {
            quoted = true;
            fieldStart = false;
            continue;
        }
        fieldStart = false;
        field += c;
    }
    // Text that ends without a line break still makes a last record. If a quote is open at that
    // point, unclosedQuote() reports it.
    m_unclosed = quoted;
    *fields << field;
    m_blank = !anything;
    return true;
}

QList<QStringList> CsvReader::records(QStringView text)
{
    QList<QStringList> all;
    CsvReader reader(text);
    QStringList fields;
    while (reader.next(&fields)) {
        if (!reader.blank())
            all << fields;
    }
    return all;
}

std::optional<QString> CsvReader::decode(const QByteArray& bytes, QString* error)
{
    // A detected UTF-16 encoding is used, and any other detected encoding except UTF-8 is refused.
    // When nothing is detected, the data is read as UTF-8.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    if (marked && (*marked == QStringConverter::Utf16LE || *marked == QStringConverter::Utf16BE))
        encoding = *marked;
    else if (marked && *marked != QStringConverter::Utf8) {
        *error = QStringLiteral("The file is not UTF-8 text.");
        return std::nullopt;
    }
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (encoding != QStringConverter::Utf8 && (decoder.hasError() || bytes.size() % 2 != 0 || !text.isValidUtf16())) {
        // Half a surrogate pair or a byte left over would be stored as "?".
        *error = QStringLiteral("The file is not UTF-16 text: it holds a character UTF-16 cannot hold (save it as "
                                "UTF-8 and import it again).");
        return std::nullopt;
    }
    if (decoder.hasError()) {
        *error = QStringLiteral("The file is not UTF-8 text: it holds bytes UTF-8 cannot hold (save it as UTF-8 "
                                "and import it again).");
        return std::nullopt;
    }
    // A mark left at the front after decoding is dropped, so it cannot become part of the first
    // field.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // NUL characters are checked after decoding, so a binary file is turned away whatever encoding
    // it was taken for.
    if (text.contains(QChar(0))) {
        *error = QStringLiteral("The file is not a text file: it holds NUL characters.");
        return std::nullopt;
    }
    return text;
}
