#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

/**
 * Reads comma-separated text as RFC 4180 has it: fields separated by ",", records ended by CR LF, LF or CR; a field
 * in double quotes may hold commas, line breaks and doubled quotes (read back as one quote). Text after the closing
 * quote of a field is kept as it stands, and a quote inside an unquoted field is an ordinary character.
 */
class CsvReader
{
public:
    explicit CsvReader(QStringView text) : m_text(text) {}

    /**
     * The next record's fields; false at the end of the text. A line holding nothing is a record of one empty field
     * (blank() tells it apart).
     */
    bool next(QStringList* fields);
    /** Whether the record read last was an empty line. */
    bool blank() const { return m_blank; }
    /** Whether the record read last ended inside a quoted field that was never closed. */
    bool unclosedQuote() const { return m_unclosed; }
    /** The line (counting from 1) the record read last began on. */
    qint64 line() const { return m_recordLine; }

    /** Every record of a text, blank lines left out. */
    static QList<QStringList> records(QStringView text);

    /**
     * The text of a file's bytes: UTF-8 with or without its byte-order mark, or UTF-16 with its mark. nullopt with
     * the reason in error for anything else (bytes UTF-8 cannot hold, UTF-16 with half a surrogate pair or a byte
     * left over, NUL characters of a binary file).
     */
    static std::optional<QString> decode(const QByteArray& bytes, QString* error);

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    qint64 m_line = 1;
    qint64 m_recordLine = 0;
    bool m_blank = false;
    bool m_unclosed = false;
};
